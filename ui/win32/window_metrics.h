// Designed pixels (96 dots per inch) at a window's own DPI, and the fonts
// the windows are designed for.
#ifndef TALLYFIX_UI_WIN32_WINDOW_METRICS_H_
#define TALLYFIX_UI_WIN32_WINDOW_METRICS_H_

#include <windows.h>

namespace tallyfix {

inline constexpr int kDesignedDpi = 96;

// The DPI of the monitor a window is on; before there is a window, that of
// the monitor holding point.
int WindowDpi(HWND window);
int DpiAt(POINT point);

inline int Scaled(int designed, int dpi) { return MulDiv(designed, dpi, kDesignedDpi); }

// Places a child at its designed rectangle.
void PlaceAt(HWND child, int left, int top, int width, int height, int dpi);

// "ＭＳ Ｐゴシック" at the designed pixel height; the caller deletes it.
HFONT MakeWindowFont(int pixel_height, bool bold, int dpi);

// The text height of font.
int FontHeight(HFONT font);

// The size of a window's text on one line in font.
SIZE TextSize(HWND window, HFONT font);

// The outer size of a window whose client area is width × height, with its
// style and menu.
SIZE OuterSize(HWND window, int width, int height);

// Moves a window to the rectangle WM_DPICHANGED suggests in lparam, which
// keeps it under the pointer as it crosses monitors.
void TakeSuggestedRect(HWND window, LPARAM suggested);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_WINDOW_METRICS_H_
