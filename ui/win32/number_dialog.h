// TDalog1: the modal dialog that asks how much to add.
#ifndef TALLYFIX_UI_WIN32_NUMBER_DIALOG_H_
#define TALLYFIX_UI_WIN32_NUMBER_DIALOG_H_

#include <windows.h>

#include <memory>
#include <optional>

#include "ui/core/window_placement.h"
#include "ui/win32/own_window.h"
#include "ui/win32/spin_edit.h"

namespace tallyfix {

class RepeatClock;

// No default or cancel button: Enter and Escape never dismiss it; "OK" and
// the close box do. It keeps its text, place and focus between showings.
class TDalog1 final : public OwnWindow {
 public:
  static constexpr int kButton1Id = 101;
  static constexpr int kNumEditId = 102;

  // Hidden, owned by owner (the main window).
  TDalog1(HWND owner, RepeatClock& clock);

  // Shows the dialog modally, the owner disabled, in a nested message loop,
  // until "OK" or the close box dismisses it.
  void ShowModal();
  void Button1Click();

  HWND Label1;
  HWND Button1;
  std::unique_ptr<TSpinEdit> NumEdit;

 private:
  // Where the dialog was and what had the focus when it was last dismissed.
  struct Dismissal {
    ScreenPoint position;
    ScreenRect monitor;
    HWND focus;
    DWORD selection_start;
    DWORD selection_end;
  };

  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Layout(int dpi);
  void Place();
  void Dismiss();

  HWND owner_;
  HFONT font_ = nullptr;
  bool showing_ = false;
  std::optional<Dismissal> last_dismissal_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_NUMBER_DIALOG_H_
