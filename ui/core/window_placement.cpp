/*
 * Computes window corners by integer arithmetic on rectangles that need not start at 0.
 */
#include "ui/core/window_placement.h"

#include <algorithm>

namespace tallyfix {

ScreenPoint CentredOn(const ScreenRect& screen, int width, int height) {
  return {screen.x + std::max(0, (screen.width - width) / 2),
          screen.y + std::max(0, (screen.height - height) / 2)};
}

ScreenPoint CarriedOnto(const ScreenPoint& last, const ScreenRect& last_screen,
                        const ScreenRect& screen, int width, int height) {
  if (screen == last_screen) return last;
  const ScreenPoint moved{screen.x + last.x - last_screen.x, screen.y + last.y - last_screen.y};
  // Width 400 at x 1500, carried from a screen at 0 to one at 1920 that is 1280 wide: 3420 becomes
  // 2800.
  return {std::min(moved.x, screen.x + screen.width - width),
          std::min(moved.y, screen.y + screen.height - height)};
}

ScreenPoint KeptInside(const ScreenRect& area, const ScreenRect& outer) {
  // The outer max wins for oversized windows: width 1000 in 800 from 0 gives -200, then 0.
  return {std::max(area.x, std::min(outer.x, area.x + area.width - outer.width)),
          std::max(area.y, std::min(outer.y, area.y + area.height - outer.height))};
}

}  // namespace tallyfix
