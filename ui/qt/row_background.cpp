/*
 * Has the style draw an item row after stripping text and icon from a by-value copy of the option,
 * so the caller's own option keeps both.
 */
#include "ui/qt/row_background.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

namespace tallyfix {

const QStyle& DrawRowBackground(QPainter& painter, QStyleOptionViewItem option) {
  const QWidget* widget = option.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  option.text.clear();
  option.icon = QIcon();
  option.features &= ~QStyleOptionViewItem::HasDecoration;
  style->drawControl(QStyle::CE_ItemViewItem, &option, &painter, widget);
  return *style;
}

}  // namespace tallyfix
