// The areas of the monitor a window is on, as the placement rules of
// ui/core take them: the whole monitor and its work area.
#ifndef TALLYFIX_UI_WIN32_MONITOR_AREAS_H_
#define TALLYFIX_UI_WIN32_MONITOR_AREAS_H_

#include <windows.h>

#include "ui/core/window_placement.h"

namespace tallyfix {

ScreenRect MonitorArea(HWND window);
// The monitor without the taskbar and other docked bars.
ScreenRect WorkArea(HWND window);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_MONITOR_AREAS_H_
