// Draws an entry list row: the icon 2 pixels from the left, centred, and the
// name 6 pixels right of it, or 2 pixels from the left without an icon.
#ifndef TALLYFIX_UI_QT_ENTRY_ROW_DELEGATE_H_
#define TALLYFIX_UI_QT_ENTRY_ROW_DELEGATE_H_

#include <QIcon>
#include <QStyledItemDelegate>

namespace tallyfix {

class EntryRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 16;
  static constexpr int kIconLeft = 2;
  static constexpr int kIconWidth = 16;
  static constexpr int kIconHeight = 15;
  static constexpr int kIconToName = 6;

  explicit EntryRowDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // One pixel wide: the view draws each row across its whole width anyway,
  // and a row never makes it scroll sideways.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where a row's name starts, from the row's left edge.
  static int NameLeft(bool has_icon);

 private:
  QIcon file_icon_;
  QIcon executable_icon_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_ENTRY_ROW_DELEGATE_H_
