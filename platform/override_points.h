// The answers tests may put in place of the system's during a move. The
// program leaves them empty; only the platform layer and the test seams
// library include this.
#ifndef TALLYFIX_PLATFORM_OVERRIDE_POINTS_H_
#define TALLYFIX_PLATFORM_OVERRIDE_POINTS_H_

namespace tallyfix::platform {

// Whether two names of a folder are one entry, in place of the file system's
// answer; nullptr asks the file system. The folder is given by its
// descriptor; -1 on Windows, where it has none.
using SameEntryCheck = bool (*)(int folder, const char* first_name, const char* second_name);
SameEntryCheck& SameEntryCheckOverride();

// Runs once an entry has its intermediate name during a case change.
using CaseStepHook = void (*)(int folder, const char* intermediate_name);
CaseStepHook& CaseStepHookOverride();

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_OVERRIDE_POINTS_H_
