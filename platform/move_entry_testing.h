// Lets tests answer, in place of the file system, whether two names are one
// entry, so the case change of a case-insensitive file system can be tested
// on any file system, and act between the two steps of such a change. The
// program itself never calls these.
#ifndef TALLYFIX_PLATFORM_MOVE_ENTRY_TESTING_H_
#define TALLYFIX_PLATFORM_MOVE_ENTRY_TESTING_H_

#include "platform/override_points.h"

namespace tallyfix::platform {

// Names are relative to the folder, given by its system handle.

// Replaces the check; nullptr puts the file system's answer back.
void SetSameEntryCheckForTesting(SameEntryCheck check);

// Runs hook once the entry has its intermediate name; nullptr runs nothing.
void SetCaseStepHookForTesting(CaseStepHook hook);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_MOVE_ENTRY_TESTING_H_
