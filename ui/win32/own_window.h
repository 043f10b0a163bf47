// OwnWindow: a window of a class of ours whose messages reach a C++ object.
#ifndef TALLYFIX_UI_WIN32_OWN_WINDOW_H_
#define TALLYFIX_UI_WIN32_OWN_WINDOW_H_

#include <windows.h>

namespace tallyfix {

// The program's icon among its resources (tallyfix.rc.in).
inline constexpr int kIconId = 1;

class OwnWindow {
 public:
  OwnWindow() = default;
  // Destroys the window if it is still there.
  virtual ~OwnWindow();
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;

  HWND Handle() const { return handle_; }

 protected:
  // Registers class_name once, with the face colour of buttons behind it and
  // the program's icon.
  void Create(const wchar_t* class_name, DWORD ex_style, DWORD style, const wchar_t* caption,
              RECT outer, HWND parent, HMENU menu);
  // A message for this window; Default() for what it leaves to the system.
  virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;
  LRESULT Default(UINT message, WPARAM wparam, LPARAM lparam);
  // A visible child control of the system's class window_class, placed later.
  HWND MakeChild(const wchar_t* window_class, const wchar_t* caption, DWORD style, int id);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND handle_ = nullptr;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_OWN_WINDOW_H_
