// Names a control for screen readers, which ask the system's accessibility
// layer (MSAA and UI Automation) for it.
#ifndef TALLYFIX_UI_WIN32_ACCESSIBLE_NAME_H_
#define TALLYFIX_UI_WIN32_ACCESSIBLE_NAME_H_

#include <windows.h>

#include <functional>
#include <string>

namespace tallyfix {

// The name of a list box's row (from 0), for a list that keeps no strings.
using RowName = std::function<std::wstring(int row)>;
// The control's value as a screen reader reads it: a selector's current
// item, a field's text.
using CurrentValue = std::function<std::wstring()>;

// Once for each control: its accessible object becomes the system's own
// with name as the control's name (NamedAccessible); a list box that keeps
// no strings gives row_name for its rows, other items keep theirs; where
// value is given, it is the control's value. COM is started on the
// user-interface thread first.
void NameForScreenReaders(HWND control, const wchar_t* name, RowName row_name = nullptr,
                          CurrentValue value = nullptr);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_ACCESSIBLE_NAME_H_
