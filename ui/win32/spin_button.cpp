/*
 * Turns mouse, timer and visibility messages into steps, with held_ and sunken_ as the shared
 * state. A press takes the capture, calls on_press_ and starts the timer; a tick steps while the
 * button is sunken. Release, lost capture and hiding all end in EndHold, which stops the timer and
 * raises the button.
 */
#include "ui/win32/spin_button.h"

#include <windowsx.h>

#include <utility>

#include "ui/win32/services.h"

namespace tallyfix {

SpinButton::SpinButton(HWND parent, bool up, RepeatClock& clock, std::function<void()> on_press,
                       std::function<void()> on_step)
    : up_(up), clock_(clock), on_press_(std::move(on_press)), on_step_(std::move(on_step)) {
  Create(L"TallyfixSpinButton", 0, WS_CHILD | WS_VISIBLE, up ? L"1 増やす" : L"1 減らす",
         RECT{0, 0, 0, 0}, parent, nullptr);
}

LRESULT SpinButton::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
      held_ = true;
      SetCapture(Handle());
      SetSunken(true);
      on_press_();
      clock_.Start(Handle(), kRepeatTimer, kFirstRepeatMs);
      return 0;
    case WM_MOUSEMOVE:
      if (held_) SetSunken(PointerOver(lparam));
      return 0;
    case WM_LBUTTONUP:
      if (!held_) return 0;
      // The hold ends first, so the timer is stopped and the capture given up before on_step_
      // runs.
      EndHold();
      if (PointerOver(lparam)) on_step_();
      return 0;
    case WM_TIMER:
      if (wparam != kRepeatTimer || !held_) return 0;
      // The same id restarts at the shorter interval. Held for 650 ms, the button steps at about
      // 400, 500 and 600 ms, and once more on release.
      clock_.Start(Handle(), kRepeatTimer, kRepeatMs);
      if (sunken_) on_step_();
      return 0;
    case WM_CAPTURECHANGED:
      if (held_ && reinterpret_cast<HWND>(lparam) != Handle()) EndHold();
      return 0;
    case WM_SHOWWINDOW:
      if (wparam == FALSE) EndHold();
      break;
    default: break;
  }
  return Default(message, wparam, lparam);
}

bool SpinButton::PointerOver(LPARAM lparam) const {
  RECT client;
  GetClientRect(Handle(), &client);
  // Under capture the pointer can be left of or above the button, so the coordinates are read as
  // signed.
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  return PtInRect(&client, point) != FALSE;
}

void SpinButton::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(Handle(), &paint);
  RECT client;
  GetClientRect(Handle(), &client);
  DrawFrameControl(dc, &client, DFC_SCROLL,
                   (up_ ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) | (sunken_ ? DFCS_PUSHED : 0));
  EndPaint(Handle(), &paint);
}

void SpinButton::EndHold() {
  const bool was_held = held_;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: that handler then finds
  // no hold and does not come back here.
  held_ = false;
  clock_.Stop(Handle(), kRepeatTimer);
  SetSunken(false);
  if (was_held && GetCapture() == Handle()) ReleaseCapture();
}

void SpinButton::SetSunken(bool sunken) {
  if (sunken == sunken_) return;
  sunken_ = sunken;
  InvalidateRect(Handle(), nullptr, FALSE);
}

}  // namespace tallyfix
