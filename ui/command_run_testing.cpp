/*
 * Replaces the one process-wide hook, which stays until set again.
 */
#include "ui/command_run_testing.h"

#include <utility>

#include "ui/override_points.h"

namespace tallyfix {

void SetBeforeEntryHookForTesting(std::function<void()> hook) {
  BeforeEntryHook() = std::move(hook);
}

}  // namespace tallyfix
