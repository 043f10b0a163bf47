// The windows' designed font and the scale of their designed geometry.
#ifndef TALLYFIX_UI_QT_WINDOW_FONT_H_
#define TALLYFIX_UI_QT_WINDOW_FONT_H_

#include <QFont>
#include <QRect>

namespace tallyfix {

// "ＭＳ Ｐゴシック" at 12 pixels, mapped to a metric-compatible face where
// the system lacks it.
QFont WindowFont();

// Measured text height of WindowFont() over the designed 12 pixels.
double WindowScale();

// A designed length or rectangle (12-pixel text height, 96 dpi) at WindowScale().
int Scaled(int pixels);
QRect ScaledRect(int left, int top, int width, int height);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_WINDOW_FONT_H_
