/*
 * Shows the drives in a combo box whose rows it paints itself: DriveRowDelegate does so in the
 * open list and paintEvent in the closed field, both through PaintDriveRow. The first show event
 * fills the box from selection_, which keeps the rows and the chosen drive, and then arranges a
 * first change event. Later, a user's pick goes to selection_.Pick, whose result says how often
 * the change callback runs.
 */
#include "ui/qt/drive_combo_box.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "engine/shown_directory.h"
#include "ui/core/designed_sizes.h"
#include "ui/core/drive_rows.h"
#include "ui/qt/display_name.h"
#include "ui/qt/error_box.h"
#include "ui/qt/row_background.h"
#include "ui/qt/window_first.h"

namespace tallyfix {
namespace {

// addItem stores its second argument under Qt::UserRole, so this role has to be the same one for
// CreateRows and RowDriveType to agree.
constexpr int kDriveTypeRole = Qt::UserRole;

QIcon DriveIcon(const QStyle& style, platform::DriveType type) {
  // A fixed drive leaves the switch and gets the hard disk icon below, as would a value outside
  // the enumeration.
  switch (type) {
    case platform::DriveType::kRemovable:
      return style.standardIcon(QStyle::SP_DriveFDIcon);
    case platform::DriveType::kCdRom:
      return style.standardIcon(QStyle::SP_DriveCDIcon);
    case platform::DriveType::kNetwork:
      return style.standardIcon(QStyle::SP_DriveNetIcon);
    case platform::DriveType::kRamDisk:
      return style.standardIcon(QStyle::SP_ComputerIcon);
    case platform::DriveType::kFixed:
      break;
  }
  return style.standardIcon(QStyle::SP_DriveHDIcon);
}

// One drive row inside rect: icon 2 pixels from the left and centred, the
// text 6 pixels after it, centred, on one line with "&" as it stands.
void PaintDriveRow(QPainter& painter, const QStyle& style, const QRect& rect,
                   platform::DriveType type, const QString& text, const QColor& text_color) {
  const QRect icon_rect(rect.left() + kDriveIconLeft,
                        rect.top() + (rect.height() - kDriveIconHeight) / 2, kDriveIconWidth,
                        kDriveIconHeight);
  DriveIcon(style, type).paint(&painter, icon_rect);
  // right() is the icon's last pixel column, hence the 1. In a rect starting at 0, an icon of,
  // say, 16 pixels covers 2 to 17, and the text starts at 24.
  const int text_left = icon_rect.right() + 1 + kDriveTextGap;
  painter.save();
  painter.setPen(text_color);
  painter.drawText(QRect(text_left, rect.top(), rect.right() - text_left + 1, rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter.restore();
}

platform::DriveType RowDriveType(const QModelIndex& index) {
  return static_cast<platform::DriveType>(index.data(kDriveTypeRole).toInt());
}

class DriveRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QStyle* style = &DrawRowBackground(*painter, option);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    PaintDriveRow(*painter, *style, option.rect, RowDriveType(index),
                  index.data(Qt::DisplayRole).toString(),
                  option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics metrics(option.font);
    return QSize(kDriveIconLeft + kDriveIconWidth + kDriveTextGap +
                     metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()),
                 std::max(metrics.height(), kDriveIconHeight));
  }
};

}  // namespace

TDriveComboBox::TDriveComboBox(const ShownDirectory& directory, QWidget* parent)
    : QComboBox(parent),
      directory_(directory),
      source_(directory.Drives()),
      selection_(directory.Drive()) {
  setEditable(false);
  setItemDelegate(new DriveRowDelegate(this));
  // Qt emits activated only for a choice made by the user, even of the row already current; the
  // setCurrentIndex call in CreateRows does not set it off.
  connect(this, &QComboBox::activated, this,
          [this](int row) {
            const ShownDirectory::Display display(directory_);
            RunGuarded([this, row] { PickRow(row); });
          });
}

const std::string& TDriveComboBox::Drive() const { return selection_.Drive(); }

void TDriveComboBox::SetOnChange(std::function<void()> on_change) {
  on_change_ = std::move(on_change);
}

void TDriveComboBox::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  // Show events come again whenever the box reappears; without the flag each one would add the
  // rows once more.
  if (created_) return;
  created_ = true;
  CreateRows();
  // Raised although nobody has picked a drive, so the listener also hears of the initial one. The
  // rows are in place by then.
  RunWhenOnScreen(*this, [this] { RunGuarded([this] { RaiseChange(); }); });
}

void TDriveComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // With text and icon blanked the style has neither to draw, and PaintDriveRow puts the row into
  // the edit field with the same spacing as in the open list.
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // The index is -1 while no row is selected; the box is then drawn without a row.
  if (currentIndex() < 0) return;
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  PaintDriveRow(painter, *style(), field, RowDriveType(model()->index(currentIndex(), 0)),
                currentText(), palette().color(QPalette::ButtonText));
}

void TDriveComboBox::CreateRows() {
  // Has to run before the loop, which reads the rows it prepares.
  const int own = selection_.BuildRows(source_);
  for (const platform::Drive& drive : selection_.Rows()) {
    addItem(DisplayName(DriveRowText(drive)), static_cast<int>(drive.type));
  }
  // Set after the loop because Qt makes the first item added to an empty box the current one.
  setCurrentIndex(own);
}

void TDriveComboBox::PickRow(int row) {
  // A result of 0 raises nothing, and 2 runs the callback twice. If the callback throws, the
  // remaining events are dropped and the exception goes up to RunGuarded.
  for (int events = selection_.Pick(row); events > 0; --events) RaiseChange();
}

void TDriveComboBox::RaiseChange() {
  // Calling an empty std::function would throw, so without a callback the event goes unheard.
  if (on_change_) on_change_();
}

}  // namespace tallyfix
