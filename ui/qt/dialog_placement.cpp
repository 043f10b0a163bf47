#include "ui/qt/dialog_placement.h"

#include <algorithm>

namespace tallyfix {

QPoint CentredOn(const QRect& screen, const QSize& outer) {
  return screen.topLeft() + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                                   std::max(0, (screen.height() - outer.height()) / 2));
}

QPoint CarriedOnto(const QPoint& last, const QRect& last_screen, const QRect& screen,
                   const QSize& outer) {
  if (screen == last_screen) return last;
  const QPoint moved = screen.topLeft() + (last - last_screen.topLeft());
  return QPoint(std::min(moved.x(), screen.x() + screen.width() - outer.width()),
                std::min(moved.y(), screen.y() + screen.height() - outer.height()));
}

QPoint KeptInside(const QRect& area, const QRect& outer) {
  return QPoint(std::max(area.x(), std::min(outer.x(), area.x() + area.width() - outer.width())),
                std::max(area.y(), std::min(outer.y(), area.y() + area.height() - outer.height())));
}

}  // namespace tallyfix
