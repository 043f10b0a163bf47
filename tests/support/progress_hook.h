// A progress observer whose action a test sets, to make each entry of a
// command slow or to look at the windows before it.
#ifndef TALLYFIX_TESTS_SUPPORT_PROGRESS_HOOK_H_
#define TALLYFIX_TESTS_SUPPORT_PROGRESS_HOOK_H_

#include <functional>
#include <string_view>
#include <utility>

#include "ui/core/command_run_policy.h"

namespace tallyfix {

class ProgressHook final : public ProgressObserver {
 public:
  // Runs action first thing before each entry; an empty one runs nothing.
  void Set(std::function<void()> action) { action_ = std::move(action); }
  void BeforeEntry(int, int, std::string_view) override {
    if (action_) action_();
  }

 private:
  std::function<void()> action_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_PROGRESS_HOOK_H_
