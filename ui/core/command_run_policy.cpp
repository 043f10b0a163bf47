/*
 * Paces a command between its entries: the observer hears of each one first, then the view is
 * called when enough time has passed, and its stop request decides whether the command goes on.
 */
#include "ui/core/command_run_policy.h"

namespace tallyfix {

CommandRunPolicy::CommandRunPolicy(CommandRunView& view, ProgressObserver* observer)
    : view_(view), observer_(observer) {}

bool CommandRunPolicy::BeforeEntry(int done, int total, std::string_view name) {
  if (observer_ != nullptr) observer_->BeforeEntry(done, total, name);
  const Clock::duration elapsed = Clock::now() - started_;
  const bool opening = !progress_open_ && elapsed >= kProgressDelay;
  if (opening) {
    view_.OpenProgress();
    progress_open_ = true;
  }
  if (opening || elapsed - events_handled_at_ >= kEventInterval) {
    if (progress_open_) view_.ShowProgress(done + 1, total, name);
    // The main window's input is left out meanwhile.
    view_.HandleEvents();
    // Read afresh, so time spent handling events does not use up the next interval.
    events_handled_at_ = Clock::now() - started_;
  }
  return !view_.StopRequested();
}

}  // namespace tallyfix
