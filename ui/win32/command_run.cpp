#include "ui/win32/command_run.h"

#include <utility>

#include "ui/win32/dialog_keys.h"

namespace tallyfix {

CommandRun::CommandRun(HWND owner, std::function<void()> on_end)
    : owner_(owner),
      on_end_(std::move(on_end)),
      cursor_before_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}

CommandRun::~CommandRun() {
  EntriesDone();
  SetCursor(cursor_before_);
  on_end_();
}

void CommandRun::OpenProgress() {
  window_ = std::make_unique<CommandProgressWindow>(owner_, [this] { stop_requested_ = true; });
}

void CommandRun::ShowProgress(int number, int total, std::string_view name) {
  if (window_ != nullptr) window_->ShowEntry(number, total, name);
}

void CommandRun::HandleEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (IsOwnersInput(message)) continue;
    if (window_ != nullptr && TranslateDialogKey(window_->Handle(), message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void CommandRun::EntriesDone() { window_.reset(); }

void CommandRun::RequestClose() {
  close_requested_ = true;
  stop_requested_ = true;
}

// Keys and clicks in the main window's client area; its frame still takes
// the close box.
bool CommandRun::IsOwnersInput(const MSG& message) const {
  const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                     (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
  return input && (message.hwnd == owner_ || IsChild(owner_, message.hwnd));
}

}  // namespace tallyfix
