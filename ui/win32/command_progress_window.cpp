/*
 * Shows how far a running command has come and lets the user ask it to stop. The constructor
 * creates the controls, lays them out for the owner's DPI, places the window and only then shows
 * it; the command then calls ShowEntry() for each entry. Stopping merely calls on_stop_: the
 * window stays up until its owner destroys the object. The font belongs to this class and is
 * remade by each Layout().
 */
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

CommandProgressWindow::CommandProgressWindow(HWND owner, std::function<void()> on_stop)
    : on_stop_(std::move(on_stop)) {
  Create(L"TallyfixProgress", WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
         WS_POPUP | WS_CAPTION | WS_SYSMENU, L"Tallyfix", RECT{0, 0, 0, 0}, owner, nullptr);
  CaptionLabel = MakeChild(L"STATIC", L"処理中…", SS_LEFT | SS_NOPREFIX, -1);
  CountLabel = MakeChild(L"STATIC", L"", SS_RIGHT, -1);
  NameLabel = MakeChild(L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, -1);
  Bar = MakeChild(PROGRESS_CLASSW, L"進み具合", 0, -1);
  StopBtn = MakeChild(L"BUTTON", L"中止", WS_TABSTOP | BS_PUSHBUTTON, kStopBtnId);
  // The window was created with an empty rectangle, so it must get its size here before it is
  // measured for centring.
  Layout(WindowDpi(owner));

  RECT outer;
  GetWindowRect(Handle(), &outer);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  RECT over;
  // Centring uses the midpoint: an owner from 100 to 700 and a width of 280 give (100 + 700 - 280)
  // / 2 = 260.
  GetWindowRect(owner, &over);
  // Centred over an owner dragged partly off the screen, it would be too.
  const ScreenPoint at = KeptInside(
      WorkArea(owner),
      {(over.left + over.right - width) / 2, (over.top + over.bottom - height) / 2, width, height});
  SetWindowPos(Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(Handle(), SW_SHOW);
  SetFocus(StopBtn);
}

CommandProgressWindow::~CommandProgressWindow() {
  DestroyWindow(Handle());
  // Deleted after the window, whose controls use the font until they are gone.
  DeleteObject(font_);
}

void CommandProgressWindow::ShowEntry(int number, int total, std::string_view name) {
  SetWindowTextW(CountLabel, (std::to_wstring(number) + L" / " + std::to_wstring(total)).c_str());
  SetWindowTextW(NameLabel, WideFromAnsi(name).c_str());
  SendMessageW(Bar, PBM_SETRANGE32, 0, total);
  // Entries count from 1 and the bar shows those finished before this one: entry 3 of 10 reads "3
  // / 10" with the bar at 2.
  SendMessageW(Bar, PBM_SETPOS, static_cast<WPARAM>(number - 1), 0);
}

LRESULT CommandProgressWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // By the Windows dialog convention Esc arrives as IDCANCEL and Enter as IDOK. Every press
      // calls on_stop_ again, so it must bear repeated calls.
      if (LOWORD(wparam) == kStopBtnId || LOWORD(wparam) == IDCANCEL) {
        on_stop_();
      } else if (LOWORD(wparam) == IDOK) {
        PressFocusedButton(Handle());
      }
      return 0;
    // Not passed on, since the default handling would destroy the window while the command still
    // reports to it.
    case WM_CLOSE: on_stop_(); return 0;
    case WM_DPICHANGED:
      Layout(HIWORD(wparam));
      TakeSuggestedRect(Handle(), lparam);
      return 0;
    default: break;
  }
  return Default(message, wparam, lparam);
}

void CommandProgressWindow::Layout(int dpi) {
  if (font_ != nullptr) DeleteObject(font_);
  font_ = MakeWindowFont(12, false, dpi);
  for (HWND child : {CaptionLabel, CountLabel, NameLabel, Bar, StopBtn}) {
    // WM_SETFONT does not hand over ownership; the controls only borrow the font.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  const SIZE outer = OuterSize(Handle(), Scaled(kProgressWidth, dpi), Scaled(kProgressHeight, dpi));
  SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceAt(CaptionLabel, 12, 10, 120, 14, dpi);
  // The count begins where the caption ends, 12 + 120 = 132, and ends at 248, level with the name
  // and the bar.
  PlaceAt(CountLabel, 132, 10, 116, 14, dpi);
  PlaceAt(NameLabel, 12, 30, 236, 14, dpi);
  PlaceAt(Bar, 12, 50, 236, 14, dpi);
  PlaceAt(StopBtn, 98, 74, 65, 25, dpi);
}

}  // namespace tallyfix
