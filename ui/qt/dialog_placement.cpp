/*
 * Translates Qt rectangles, points and sizes into the plain types of ui/core, calls the function
 * of the same name there and turns the corner it returns back into a QPoint. The argument types
 * select the ui/core overload, so no function here calls itself.
 */
#include "ui/qt/dialog_placement.h"

#include "ui/core/window_placement.h"

namespace tallyfix {
namespace {

ScreenRect ToCore(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

QPoint ToQt(const ScreenPoint& point) { return QPoint(point.x, point.y); }

}  // namespace

QPoint CentredOn(const QRect& screen, const QSize& outer) {
  return ToQt(CentredOn(ToCore(screen), outer.width(), outer.height()));
}

QPoint CarriedOnto(const QPoint& last, const QRect& last_screen, const QRect& screen,
                   const QSize& outer) {
  return ToQt(CarriedOnto(ScreenPoint{last.x(), last.y()}, ToCore(last_screen), ToCore(screen),
                          outer.width(), outer.height()));
}

QPoint KeptInside(const QRect& area, const QRect& outer) {
  return ToQt(KeptInside(ToCore(area), ToCore(outer)));
}

}  // namespace tallyfix
