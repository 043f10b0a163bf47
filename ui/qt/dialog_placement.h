// Where the windows open, in Qt's geometry; the rules are ui/core's.
#ifndef TALLYFIX_UI_QT_DIALOG_PLACEMENT_H_
#define TALLYFIX_UI_QT_DIALOG_PLACEMENT_H_

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tallyfix {

// The top-left corner that centres a window of outer size `outer` on
// `screen`, halves rounded down, never left of or above the screen.
QPoint CentredOn(const QRect& screen, const QSize& outer);

// Where a window left at `last` on `last_screen` opens when it belongs on
// `screen`: unchanged on the same screen; on another one at the same offset
// from its top-left corner, pulled back where it would pass the right or
// bottom edge.
QPoint CarriedOnto(const QPoint& last, const QRect& last_screen, const QRect& screen,
                   const QSize& outer);

// The top-left corner nearest to `outer`'s that puts it inside `area`; a
// window larger than the area keeps its top-left corner inside it.
QPoint KeptInside(const QRect& area, const QRect& outer);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_DIALOG_PLACEMENT_H_
