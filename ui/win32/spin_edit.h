// TSpinEdit: an edit field with up and down spin buttons inside its right end.
#ifndef TALLYFIX_UI_WIN32_SPIN_EDIT_H_
#define TALLYFIX_UI_WIN32_SPIN_EDIT_H_

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ui/win32/spin_button.h"

namespace tallyfix {

class RepeatClock;

// Unbounded: any 32-bit value can be reached. The text itself is free (paste
// can put anything in it); typing is limited to signs, digits and the
// decimal separator, and Enter beeps.
class TSpinEdit {
 public:
  TSpinEdit(HWND parent, int id, RepeatClock& clock);
  ~TSpinEdit();
  TSpinEdit(const TSpinEdit&) = delete;
  TSpinEdit& operator=(const TSpinEdit&) = delete;

  HWND Handle() const { return handle_; }
  HWND UpButton() const { return up_button_->Handle(); }
  HWND DownButton() const { return down_button_->Handle(); }

  std::wstring Text() const;
  void SetText(const std::wstring& text);
  // Places the field and its buttons at the field's outer rectangle.
  void Place(int left, int top, int width, int height, int dpi);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR id, DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void StepBy(std::int32_t delta);

  HWND handle_;
  std::unique_ptr<SpinButton> up_button_;
  std::unique_ptr<SpinButton> down_button_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_SPIN_EDIT_H_
