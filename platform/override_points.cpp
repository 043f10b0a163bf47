/*
 * Keeps one process-wide slot per override, null at first and handed out by reference, so a setter
 * and a reader meet in the same variable.
 */
#include "platform/override_points.h"

namespace tallyfix::platform {

SameEntryCheck& SameEntryCheckOverride() {
  static SameEntryCheck check = nullptr;
  return check;
}

CaseStepHook& CaseStepHookOverride() {
  static CaseStepHook hook = nullptr;
  return hook;
}

}  // namespace tallyfix::platform
