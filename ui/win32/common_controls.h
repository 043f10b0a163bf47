// The common controls the windows are built from, version 6 as the
// manifest asks for.
#ifndef TALLYFIX_UI_WIN32_COMMON_CONTROLS_H_
#define TALLYFIX_UI_WIN32_COMMON_CONTROLS_H_

// Before <commctrl.h>, which needs it and sorts first.
#include <windows.h>

namespace tallyfix {

// Registers the standard controls and the progress bar; once is enough.
void LoadCommonControls();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_COMMON_CONTROLS_H_
