// Where windows open, without a toolkit: a dialog centred the first time,
// then where it was left; every window inside the screen's available area.
#ifndef TALLYFIX_UI_CORE_WINDOW_PLACEMENT_H_
#define TALLYFIX_UI_CORE_WINDOW_PLACEMENT_H_

namespace tallyfix {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The top-left corner that centres a window of outer size width × height on
// screen, halves rounded down, never left of or above the screen.
ScreenPoint CentredOn(const ScreenRect& screen, int width, int height);

// Where a window left at last on last_screen opens when it belongs on screen:
// unchanged on the same screen; on another one at the same offset from its
// top-left corner, pulled back where it would pass the right or bottom edge.
ScreenPoint CarriedOnto(const ScreenPoint& last, const ScreenRect& last_screen,
                        const ScreenRect& screen, int width, int height);

// The top-left corner nearest to outer's that puts it inside area; a window
// larger than the area keeps its top-left corner inside it.
ScreenPoint KeptInside(const ScreenRect& area, const ScreenRect& outer);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_WINDOW_PLACEMENT_H_
