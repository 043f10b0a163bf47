// How a command run keeps the user informed and lets the user stop it: when
// the progress window opens, how often the front end handles its events,
// and when the command stops.
#ifndef TALLYFIX_UI_CORE_COMMAND_RUN_POLICY_H_
#define TALLYFIX_UI_CORE_COMMAND_RUN_POLICY_H_

#include <chrono>
#include <string_view>

#include "engine/command_progress.h"

namespace tallyfix {

// What a front end does for one command run. It lives from the first entry
// to the end of the refreshes, with the wait cursor throughout; while the
// entries are handled the main window is painted but takes no input, and a
// close of it asks the command to stop instead of closing at once.
class CommandRunView {
 public:
  virtual ~CommandRunView() = default;
  // Opens the progress window over the main window.
  virtual void OpenProgress() = 0;
  // Shows the entry about to be handled: its number from 1, the total and
  // its name.
  virtual void ShowProgress(int number, int total, std::string_view name) = 0;
  // Paints and takes "中止" or a close of the main window.
  virtual void HandleEvents() = 0;
  // Whether "中止" or a close of the main window asked the command to stop.
  virtual bool StopRequested() const = 0;
  // The entries are done or stopped: the progress window goes and the main
  // window takes input again.
  virtual void EntriesDone() = 0;
  // Whether the main window was asked to close while the entries were
  // handled.
  virtual bool CloseRequested() const = 0;
};

// Told of each entry of a command before it is handled.
class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;
  virtual void BeforeEntry(int done, int total, std::string_view name) = 0;
};

class CommandRunPolicy final : public CommandProgress {
 public:
  // How long a command runs before its progress window opens.
  static constexpr std::chrono::milliseconds kProgressDelay{500};
  // Between entries events are handled at most this often, so a command
  // over many small entries spends next to nothing on them.
  static constexpr std::chrono::milliseconds kEventInterval{20};

  // observer may be null.
  CommandRunPolicy(CommandRunView& view, ProgressObserver* observer);

  bool BeforeEntry(int done, int total, std::string_view name) override;

 private:
  using Clock = std::chrono::steady_clock;

  CommandRunView& view_;
  ProgressObserver* observer_;
  Clock::time_point started_ = Clock::now();
  Clock::duration events_handled_at_{};
  bool progress_open_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_COMMAND_RUN_POLICY_H_
