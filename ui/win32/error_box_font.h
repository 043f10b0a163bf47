// Gives the system's message box about to open on this thread the program's
// own font for its text, so the text reads under any ANSI code page.
#ifndef TALLYFIX_UI_WIN32_ERROR_BOX_FONT_H_
#define TALLYFIX_UI_WIN32_ERROR_BOX_FONT_H_

#include <windows.h>

namespace tallyfix {

// While it lives, the next message box of this thread shows its text in the
// program's font at the owner's DPI, grown where that font needs more room.
class ErrorBoxFont {
 public:
  explicit ErrorBoxFont(HWND owner);
  ~ErrorBoxFont();
  ErrorBoxFont(const ErrorBoxFont&) = delete;
  ErrorBoxFont& operator=(const ErrorBoxFont&) = delete;

 private:
  static LRESULT CALLBACK OnWindowEvent(int code, WPARAM wparam, LPARAM lparam);
  static void Apply(HWND box);

  HFONT font_;
  HHOOK hook_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_ERROR_BOX_FONT_H_
