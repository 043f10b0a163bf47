/*
 * Paints an entry row in three layers: the background, the icon if the row has one, and the name.
 * The icon kind and the text come from the model's roles, while the rectangle, font and colours
 * come from the style option. NameLeft fixes the text's left edge, and sizeHint gives each row the
 * same height.
 */
#include "ui/qt/entry_row_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "ui/qt/entry_list_item_model.h"
#include "ui/qt/row_background.h"

namespace tallyfix {

EntryRowDelegate::EntryRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      file_icon_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
      executable_icon_(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)) {}

// With an icon the name starts at 2 + 16 + 6 = 24, without one at 2.
int EntryRowDelegate::NameLeft(bool has_icon) {
  return has_icon ? kIconLeft + kIconWidth + kIconToName : kIconLeft;
}

void EntryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  // initStyleOption writes to its argument, so a copy takes the index's data and option stays as
  // passed.
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  DrawRowBackground(*painter, background);

  const QRect& row = option.rect;
  const auto icon = static_cast<EntryIcon>(index.data(EntryListItemModel::kIconRole).toInt());
  if (icon != EntryIcon::kNone) {
    // In a 16-pixel row, (16 - 15) / 2 rounds down to 0, so the icon starts at the row's top.
    const QRect icon_rect(row.left() + kIconLeft, row.top() + (row.height() - kIconHeight) / 2,
                          kIconWidth, kIconHeight);
    (icon == EntryIcon::kExecutable ? executable_icon_ : file_icon_).paint(painter, icon_rect);
  }
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorGroup group =
      option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  painter->save();
  painter->setFont(option.font);
  painter->setPen(
      option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  const QRect text_rect = row.adjusted(NameLeft(icon != EntryIcon::kNone), 0, 0, 0);
  painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize EntryRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(1, kRowHeight);
}

}  // namespace tallyfix
