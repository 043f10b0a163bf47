// NamedAccessible: the system's accessible object of a control, answering
// with names of ours for the control itself and a list's rows.
#ifndef TALLYFIX_UI_WIN32_NAMED_ACCESSIBLE_H_
#define TALLYFIX_UI_WIN32_NAMED_ACCESSIBLE_H_

#include <oleacc.h>
#include <windows.h>

#include <string>

#include "ui/win32/accessible_name.h"

namespace tallyfix {

// Wraps standard, the object CreateStdAccessibleObject made for control's
// client area, keeping a reference of its own. Every question goes to it
// except the name of the control itself (CHILDID_SELF), which is name, its
// value where value is given, and, where row_name is given, the names of
// the list box's rows; other items keep theirs. The caller owns the one
// reference returned.
IAccessible* MakeNamedAccessible(IAccessible* standard, HWND control, std::wstring name,
                                 RowName row_name, CurrentValue value = nullptr);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_NAMED_ACCESSIBLE_H_
