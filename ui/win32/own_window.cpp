/*
 * Ties a window to a C++ object. Create passes the object to CreateWindowExW, Procedure stores it
 * in the window's user data at WM_NCCREATE and then forwards messages to the virtual OnMessage,
 * until WM_NCDESTROY cuts the link. Either side may end first, and each clears what the other
 * holds.
 */
#include "ui/win32/own_window.h"

namespace tallyfix {

OwnWindow::~OwnWindow() {
  if (handle_ == nullptr) return;
  // The derived part is already gone here, so the messages DestroyWindow sends must not reach
  // OnMessage.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyWindow(handle_);
}

void OwnWindow::Create(const wchar_t* class_name, DWORD ex_style, DWORD style,
                       const wchar_t* caption, RECT outer, HWND parent, HMENU menu) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  // A second window of the same class name finds the class registered and skips this.
  if (!GetClassInfoExW(instance, class_name, &known)) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &OwnWindow::Procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The program's icon, in the sizes of the title bar and of Alt+Tab.
    window_class.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId),
                                                         IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), 0));
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = class_name;
    RegisterClassExW(&window_class);
  }
  // The handle is not taken from the result: Procedure sets it during this call, so OnMessage can
  // use Handle() as early as WM_CREATE.
  CreateWindowExW(ex_style, class_name, caption, style, outer.left, outer.top,
                  outer.right - outer.left, outer.bottom - outer.top, parent, menu, instance, this);
}

LRESULT OwnWindow::Default(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(handle_, message, wparam, lparam);
}

HWND OwnWindow::MakeChild(const wchar_t* window_class, const wchar_t* caption, DWORD style,
                          int id) {
  // For a child window the menu argument carries the control's id.
  return CreateWindowExW(0, window_class, caption, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         handle_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

LRESULT CALLBACK OwnWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<OwnWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<OwnWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE.
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  // The last message a window gets; clearing handle_ keeps the destructor from destroying it
  // again.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->OnMessage(message, wparam, lparam);
}

}  // namespace tallyfix
