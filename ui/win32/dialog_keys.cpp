#include "ui/win32/dialog_keys.h"

#include <cwchar>

namespace tallyfix {

bool TranslateDialogKey(HWND window, MSG& message) {
  // Alt keys stay with the menu.
  if (message.message != WM_KEYDOWN && message.message != WM_CHAR) return false;
  if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
  return IsDialogMessageW(window, &message) != FALSE;
}

void PressFocusedButton(HWND window) {
  const HWND focus = GetFocus();
  if (focus == nullptr || !IsChild(window, focus)) return;
  wchar_t class_name[16] = {};
  GetClassNameW(focus, class_name, 16);
  if (_wcsicmp(class_name, L"Button") == 0) SendMessageW(focus, BM_CLICK, 0, 0);
}

}  // namespace tallyfix
