#include "ui/win32/command_progress_window.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "ui/core/designed_sizes.h"
#include "ui/core/window_placement.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/monitor_areas.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix {
namespace {

HWND MakeChild(HWND parent, const wchar_t* window_class, const wchar_t* caption, DWORD style,
               int id, HFONT font) {
  const HWND child = CreateWindowExW(
      0, window_class, caption, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace

CommandProgressWindow::CommandProgressWindow(HWND owner, std::function<void()> on_stop)
    : on_stop_(std::move(on_stop)) {
  const int dpi = WindowDpi(owner);
  font_ = MakeWindowFont(12, false, dpi);
  Create(L"TallyfixProgress", WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
         WS_POPUP | WS_CAPTION | WS_SYSMENU, L"Tallyfix", RECT{0, 0, 0, 0}, owner, nullptr);
  CaptionLabel = MakeChild(Handle(), L"STATIC", L"処理中…", SS_LEFT | SS_NOPREFIX, -1, font_);
  CountLabel = MakeChild(Handle(), L"STATIC", L"", SS_RIGHT, -1, font_);
  NameLabel =
      MakeChild(Handle(), L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, -1, font_);
  Bar = MakeChild(Handle(), PROGRESS_CLASSW, L"進み具合", 0, -1, font_);
  StopBtn = MakeChild(Handle(), L"BUTTON", L"中止", WS_TABSTOP | BS_PUSHBUTTON, kStopBtnId, font_);
  PlaceAt(CaptionLabel, 12, 10, 120, 14, dpi);
  PlaceAt(CountLabel, 132, 10, 116, 14, dpi);
  PlaceAt(NameLabel, 12, 30, 236, 14, dpi);
  PlaceAt(Bar, 12, 50, 236, 14, dpi);
  PlaceAt(StopBtn, 98, 74, 65, 25, dpi);

  const SIZE outer = OuterSize(Handle(), Scaled(kProgressWidth, dpi), Scaled(kProgressHeight, dpi));
  RECT over;
  GetWindowRect(owner, &over);
  // Centred over an owner dragged partly off the screen, it would be too.
  const ScreenPoint at =
      KeptInside(WorkArea(owner), {(over.left + over.right - outer.cx) / 2,
                                   (over.top + over.bottom - outer.cy) / 2, outer.cx, outer.cy});
  SetWindowPos(Handle(), nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(Handle(), SW_SHOW);
  SetFocus(StopBtn);
}

CommandProgressWindow::~CommandProgressWindow() {
  DestroyWindow(Handle());
  DeleteObject(font_);
}

void CommandProgressWindow::ShowEntry(int number, int total, std::string_view name) {
  SetWindowTextW(CountLabel, (std::to_wstring(number) + L" / " + std::to_wstring(total)).c_str());
  SetWindowTextW(NameLabel, WideFromAnsi(name).c_str());
  SendMessageW(Bar, PBM_SETRANGE32, 0, total);
  SendMessageW(Bar, PBM_SETPOS, static_cast<WPARAM>(number - 1), 0);
}

LRESULT CommandProgressWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == kStopBtnId || LOWORD(wparam) == IDCANCEL) {
        on_stop_();
      } else if (LOWORD(wparam) == IDOK) {
        PressFocusedButton(Handle());
      }
      return 0;
    case WM_CLOSE: on_stop_(); return 0;
    default: break;
  }
  return Default(message, wparam, lparam);
}

}  // namespace tallyfix
