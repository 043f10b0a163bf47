// The window that shows how far a long command has come, with "中止".
#ifndef TALLYFIX_UI_WIN32_COMMAND_PROGRESS_WINDOW_H_
#define TALLYFIX_UI_WIN32_COMMAND_PROGRESS_WINDOW_H_

#include <windows.h>

#include <functional>
#include <string_view>

#include "ui/win32/own_window.h"

namespace tallyfix {

// "中止", Escape and the close box only ask the command to stop; the window
// stays until the command ends.
class CommandProgressWindow final : public OwnWindow {
 public:
  static constexpr int kStopBtnId = 201;

  // Shown centred over owner, inside the work area.
  CommandProgressWindow(HWND owner, std::function<void()> on_stop);
  ~CommandProgressWindow() override;

  void ShowEntry(int number, int total, std::string_view name);

  HWND CaptionLabel;
  HWND CountLabel;
  HWND NameLabel;
  HWND Bar;
  HWND StopBtn;

 private:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  // Fonts, places and outer size at dpi.
  void Layout(int dpi);

  std::function<void()> on_stop_;
  HFONT font_ = nullptr;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_COMMAND_PROGRESS_WINDOW_H_
