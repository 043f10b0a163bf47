#include "ui/win32/common_controls.h"

#include <commctrl.h>

namespace tallyfix {

void LoadCommonControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
}

}  // namespace tallyfix
