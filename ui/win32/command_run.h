// One run of a command from the main window: the wait cursor throughout,
// the progress window when the policy opens it, and the requests to stop.
#ifndef TALLYFIX_UI_WIN32_COMMAND_RUN_H_
#define TALLYFIX_UI_WIN32_COMMAND_RUN_H_

#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>

#include "ui/core/command_run_policy.h"
#include "ui/win32/command_progress_window.h"

namespace tallyfix {

class CommandRun final : public CommandRunView {
 public:
  // on_end runs when the run ends, so the owner stops sending it its close.
  CommandRun(HWND owner, std::function<void()> on_end);
  ~CommandRun() override;
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  void OpenProgress() override;
  void ShowProgress(int number, int total, std::string_view name) override;
  // Handles what is waiting, except the owner's input.
  void HandleEvents() override;
  bool StopRequested() const override { return stop_requested_; }
  void EntriesDone() override;
  bool CloseRequested() const override { return close_requested_; }

  // The owner was asked to close: the command stops, then the owner closes.
  void RequestClose();
  const CommandProgressWindow* ProgressWindow() const { return window_.get(); }

 private:
  bool IsOwnersInput(const MSG& message) const;

  HWND owner_;
  std::function<void()> on_end_;
  HCURSOR cursor_before_;
  std::unique_ptr<CommandProgressWindow> window_;
  bool stop_requested_ = false;
  bool close_requested_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_COMMAND_RUN_H_
