// The keys of dialogs for windows of ours: Tab and Shift+Tab between the
// controls, Enter on the focused button, Escape to the window as IDCANCEL.
#ifndef TALLYFIX_UI_WIN32_DIALOG_KEYS_H_
#define TALLYFIX_UI_WIN32_DIALOG_KEYS_H_

#include <windows.h>

namespace tallyfix {

// Handles message when it is such a key for window or one of its controls;
// whether it did.
bool TranslateDialogKey(HWND window, MSG& message);

// Enter reaches the window as IDOK: the focused push button takes it.
void PressFocusedButton(HWND window);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_DIALOG_KEYS_H_
