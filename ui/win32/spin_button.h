// SpinButton: one of the two arrow buttons inside a TSpinEdit.
#ifndef TALLYFIX_UI_WIN32_SPIN_BUTTON_H_
#define TALLYFIX_UI_WIN32_SPIN_BUTTON_H_

#include <windows.h>

#include <functional>

#include "ui/win32/own_window.h"

namespace tallyfix {

class RepeatClock;

// Steps once when the left button is released over it. Held down, it steps
// after kFirstRepeatMs and then every kRepeatMs, but only while the pointer
// is over it.
class SpinButton final : public OwnWindow {
 public:
  static constexpr UINT kFirstRepeatMs = 400;
  static constexpr UINT kRepeatMs = 100;
  static constexpr UINT_PTR kRepeatTimer = 1;

  // up chooses the arrow; on_press runs when it is pressed, on_step for
  // each step.
  SpinButton(HWND parent, bool up, RepeatClock& clock, std::function<void()> on_press,
             std::function<void()> on_step);

 private:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  bool PointerOver(LPARAM lparam) const;
  void Paint();
  void EndHold();
  void SetSunken(bool sunken);

  bool up_;
  RepeatClock& clock_;
  std::function<void()> on_press_;
  std::function<void()> on_step_;
  bool held_ = false;
  // Held with the pointer over the button.
  bool sunken_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_SPIN_BUTTON_H_
