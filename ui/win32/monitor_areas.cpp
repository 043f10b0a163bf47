/*
 * Finds the monitor a window is on, or the primary one if it touches none, and turns its edges
 * into position and size.
 */
#include "ui/win32/monitor_areas.h"

namespace tallyfix {
namespace {

MONITORINFO MonitorOf(HWND window) {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the size is set first.
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
  return info;
}

ScreenRect FromRect(const RECT& area) {
  return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

}  // namespace

ScreenRect MonitorArea(HWND window) { return FromRect(MonitorOf(window).rcMonitor); }

ScreenRect WorkArea(HWND window) { return FromRect(MonitorOf(window).rcWork); }

}  // namespace tallyfix
