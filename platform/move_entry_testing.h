// Lets tests answer, in place of the file system, whether two names are one
// entry, so the case change of a case-insensitive file system can be tested
// on any file system. The program itself never calls this.
#ifndef TALLYFIX_PLATFORM_MOVE_ENTRY_TESTING_H_
#define TALLYFIX_PLATFORM_MOVE_ENTRY_TESTING_H_

namespace tallyfix::platform {

using SameEntryCheck = bool (*)(const char* first_path, const char* second_path);

// Replaces the check; nullptr puts the file system's answer back.
void SetSameEntryCheckForTesting(SameEntryCheck check);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_MOVE_ENTRY_TESTING_H_
