/*
 * Each setter writes through the reference its override accessor returns, so the value stays until
 * the next call replaces it.
 */
#include "platform/move_entry_testing.h"

#include "platform/override_points.h"

namespace tallyfix::platform {

void SetSameEntryCheckForTesting(SameEntryCheck check) { SameEntryCheckOverride() = check; }

void SetCaseStepHookForTesting(CaseStepHook hook) { CaseStepHookOverride() = hook; }

}  // namespace tallyfix::platform
