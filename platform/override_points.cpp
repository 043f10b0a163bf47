#include "platform/override_points.h"

namespace tallyfix::platform {

std::optional<std::vector<Drive>>& DriveListOverride() {
  static std::optional<std::vector<Drive>> drives;
  return drives;
}

std::vector<std::string>& EnteredDirectories() {
  static std::vector<std::string> directories;
  return directories;
}

SameEntryCheck& SameEntryCheckOverride() {
  static SameEntryCheck check = nullptr;
  return check;
}

CaseStepHook& CaseStepHookOverride() {
  static CaseStepHook hook = nullptr;
  return hook;
}

}  // namespace tallyfix::platform
