// Names a control for screen readers, which ask the system's accessibility
// layer (MSAA and UI Automation) for it.
#ifndef TALLYFIX_UI_WIN32_ACCESSIBLE_NAME_H_
#define TALLYFIX_UI_WIN32_ACCESSIBLE_NAME_H_

#include <windows.h>

namespace tallyfix {

// Once for each control: its accessible object becomes the system's own
// with name as the control's name (NamedAccessible); its items keep theirs.
// COM is started on the user-interface thread first.
void NameForScreenReaders(HWND control, const wchar_t* name);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_ACCESSIBLE_NAME_H_
