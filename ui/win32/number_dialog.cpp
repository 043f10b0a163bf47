/*
 * Runs a modal dialog that is built once, then hidden and shown again. ShowModal places the
 * window, disables the owner and handles messages until Dismiss clears showing_. Dismiss also
 * records the position, monitor, focus and text selection, and the next showing starts from that
 * record.
 */
#include "ui/win32/number_dialog.h"

#include <algorithm>

#include "ui/win32/accessible_name.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/monitor_areas.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix {
namespace {

constexpr int kClientWidth = 240;
constexpr int kClientHeight = 99;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

}  // namespace

// The window comes first because the children need its handle, and Layout last because it touches
// all three of them.
TDalog1::TDalog1(HWND owner, RepeatClock& clock) : owner_(owner) {
  Create(L"TDalog1", kExStyle, kStyle, L"数値入力ダイアログ", RECT{0, 0, 0, 0}, owner, nullptr);
  Label1 = MakeChild(L"STATIC", L"いくつ足しますか？", SS_LEFT, -1);
  NumEdit = std::make_unique<TSpinEdit>(Handle(), kNumEditId, clock);
  NumEdit->SetText(L"0");
  // Named by its label; its value is the text as typed, not a number.
  NameForScreenReaders(NumEdit->Handle(), L"いくつ足しますか？", nullptr,
                       [this] { return NumEdit->Text(); });
  Button1 = MakeChild(L"BUTTON", L"OK", WS_TABSTOP | BS_PUSHBUTTON, kButton1Id);
  Layout(WindowDpi(owner));
}

void TDalog1::ShowModal() {
  Place();
  EnableWindow(owner_, FALSE);
  ShowWindow(Handle(), SW_SHOW);
  // On the first showing the whole text is selected, so typing replaces the 0; later ones restore
  // the recorded selection.
  if (!last_dismissal_) {
    SetFocus(NumEdit->Handle());
    SendMessageW(NumEdit->Handle(), EM_SETSEL, 0, -1);
  } else {
    SetFocus(last_dismissal_->focus);
    SendMessageW(NumEdit->Handle(), EM_SETSEL, last_dismissal_->selection_start,
                 last_dismissal_->selection_end);
  }
  // Must be set before the loop: while it is false, Dismiss returns without doing anything.
  showing_ = true;
  MSG message;
  while (showing_) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      // The program ends: the loop that waits for its end gets the word.
      PostQuitMessage(static_cast<int>(message.wParam));
      Dismiss();
      break;
    }
    // A key already handled here must not be dispatched a second time.
    if (TranslateDialogKey(Handle(), message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TDalog1::Button1Click() { Dismiss(); }

LRESULT TDalog1::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // The button's id is 101, not IDOK, so IDOK is no click on it and is passed to
      // PressFocusedButton instead.
      if (LOWORD(wparam) == kButton1Id && HIWORD(wparam) == BN_CLICKED) {
        Button1Click();
      } else if (LOWORD(wparam) == IDOK) {
        PressFocusedButton(Handle());
      }
      return 0;
    // The default handling would destroy the window, which has to survive for the next showing.
    case WM_CLOSE: Dismiss(); return 0;
    case WM_DPICHANGED:
      Layout(HIWORD(wparam));
      TakeSuggestedRect(Handle(), lparam);
      return 0;
    default: break;
  }
  return Default(message, wparam, lparam);
}

void TDalog1::Layout(int dpi) {
  if (font_ != nullptr) DeleteObject(font_);
  font_ = MakeWindowFont(12, false, dpi);
  for (HWND child : {Label1, NumEdit->Handle(), Button1}) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  // The designed sizes are those of the client area, so the frame and caption are added for
  // SetWindowPos. The position is left alone here; Place decides it.
  const SIZE outer = OuterSize(Handle(), Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi));
  SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The designed label grows to its text, as an auto-sized one does, so no
  // font cuts the question short.
  const SIZE text = TextSize(Label1, font_);
  SetWindowPos(Label1, nullptr, Scaled(16, dpi), Scaled(8, dpi),
               std::max(Scaled(97, dpi), static_cast<int>(text.cx)),
               std::max(Scaled(12, dpi), static_cast<int>(text.cy)), SWP_NOZORDER | SWP_NOACTIVATE);
  NumEdit->Place(56, 32, 129, 21, dpi);
  PlaceAt(Button1, 88, 64, 65, 25, dpi);
}

void TDalog1::Place() {
  RECT outer;
  GetWindowRect(Handle(), &outer);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const ScreenRect monitor = MonitorArea(owner_);
  ScreenPoint at;
  if (!last_dismissal_) {
    at = CentredOn(monitor, width, height);
  } else if (monitor == last_dismissal_->monitor) {
    at = last_dismissal_->position;
  } else {
    at = CarriedOnto(last_dismissal_->position, last_dismissal_->monitor, monitor, width, height);
  }
  // Applies to all three cases, since even a remembered position can fall outside a work area that
  // has changed since.
  at = KeptInside(WorkArea(owner_), ScreenRect{at.x, at.y, width, height});
  SetWindowPos(Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDalog1::Dismiss() {
  // Keeps a repeated call from overwriting the record of the real dismissal.
  if (!showing_) return;
  showing_ = false;
  RECT outer;
  GetWindowRect(Handle(), &outer);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(NumEdit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  // Anything but the button, even no focus at all, is recorded as the edit box, so the next
  // showing has a control to focus.
  const HWND focus = GetFocus() == Button1 ? Button1 : NumEdit->Handle();
  // The monitor is the dialog's own, not the owner's, because the user may have dragged the dialog
  // elsewhere; Place compares it with the owner's.
  last_dismissal_ = Dismissal{{outer.left, outer.top}, MonitorArea(Handle()), focus, start, end};
  // The owner first, so it takes the activation back.
  EnableWindow(owner_, TRUE);
  ShowWindow(Handle(), SW_HIDE);
}

}  // namespace tallyfix
