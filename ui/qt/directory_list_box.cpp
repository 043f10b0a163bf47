/*
 * Lists the shown directory's levels and subdirectories and lets Enter or a left double-click on a
 * row enter that row's directory. OpenRow gets the path from RowTarget and enters it through
 * ShownDirectory, which holds the path; Rebuild then refills the model, selects the shown
 * directory's row and only after that calls the change callback, so the callback finds the new
 * rows in place. Exceptions leave OpenRow uncaught, and the two event handlers call it through
 * RunGuarded.
 */
#include "ui/qt/directory_list_box.h"

#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "engine/shown_directory.h"
#include "ui/core/designed_sizes.h"
#include "ui/core/directory_rows.h"
#include "ui/qt/directory_rows_model.h"
#include "ui/qt/error_box.h"
#include "ui/qt/list_accessible.h"
#include "ui/qt/row_background.h"
#include "ui/qt/window_first.h"

namespace tallyfix {
namespace {

QIcon FolderIconImage(const QStyle& style, FolderIcon icon) {
  return style.standardIcon(icon == FolderIcon::kClosed ? QStyle::SP_DirClosedIcon
                                                        : QStyle::SP_DirOpenIcon);
}

// Draws each row itself: icon at the row's own offset, name 4 pixels after it.
class DirectoryRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QStyle* style = &DrawRowBackground(*painter, option);

    const auto icon = static_cast<FolderIcon>(index.data(DirectoryRowsModel::kIconRole).toInt());
    const int icon_left =
        option.rect.left() + index.data(DirectoryRowsModel::kIconLeftRole).toInt();
    const QRect icon_rect(icon_left,
                          option.rect.top() + (option.rect.height() - kFolderIconHeight) / 2,
                          kFolderIconWidth, kFolderIconHeight);
    // The current folder stands out from the open folders above it.
    FolderIconImage(*style, icon)
        .paint(painter, icon_rect, Qt::AlignCenter,
               icon == FolderIcon::kCurrent ? QIcon::Selected : QIcon::Normal);

    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // The painter is shared by the rows, so the pen set for this one is undone afterwards.
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // right() is the icon's last pixel column, hence the 1: an icon at 10 that is, say, 16 wide
    // ends at 25, and with the gap of 4 the name starts at 30.
    const int text_left = icon_rect.right() + 1 + kFolderTextGap;
    painter->drawText(QRect(text_left, option.rect.top(), option.rect.right() - text_left + 1,
                            option.rect.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics metrics(option.font);
    const int width = index.data(DirectoryRowsModel::kIconLeftRole).toInt() + kFolderIconWidth +
                      kFolderTextGap +
                      metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return QSize(width, std::max(metrics.height(), kFolderIconHeight + 1));
  }
};

}  // namespace

TDirectoryListBox::TDirectoryListBox(ShownDirectory& directory, QWidget* parent)
    : QListView(parent), rows_(new DirectoryRowsModel(this)), directory_(directory) {
  InstallListAccessible();
  setModel(rows_);
  setItemDelegate(new DirectoryRowDelegate(this));
  // Lets Qt measure one row and use its size for the others. This holds for the height, because
  // sizeHint takes it from the font and the icon and not from the name.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAccessibleName(QStringLiteral("フォルダー一覧"));
  // This first fill raises no change event, unlike Rebuild.
  RunWhenOnScreen(*this, [this] { BuildRows(); });
}

const std::string& TDirectoryListBox::Directory() const { return directory_.Path(); }

void TDirectoryListBox::SetDrive(const std::string& drive) {
  // When EnterDrive returns false, the rows stay as they are and no change event is raised.
  if (directory_.EnterDrive(drive)) Rebuild();
}

void TDirectoryListBox::Rebuild() {
  BuildRows();
  RaiseChange();
}

void TDirectoryListBox::OpenRow(int row) {
  const std::string target = RowTarget(directory_, rows_->Rows(), row);
  // An empty target means the row leads nowhere, so nothing is read again and no event is raised.
  if (target.empty()) return;
  // If this throws, Rebuild is skipped and the list keeps its rows and selection.
  directory_.Enter(target);
  Rebuild();
}

void TDirectoryListBox::SetOnChange(std::function<void()> on_change) {
  on_change_ = std::move(on_change);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const int row = currentIndex().row();
    const ShownDirectory::Display display(directory_);
    RunGuarded([this, row] { OpenRow(row); });
    // QListView does not see the key, and the event stays accepted, so Enter does not travel on to
    // the parent widget.
    return;
  }
  QListView::keyPressEvent(event);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !index.isValid()) return;
  const ShownDirectory::Display display(directory_);
  // The row number is copied out of the index first, because OpenRow may reset the model, which
  // invalidates its indexes.
  RunGuarded([this, row = index.row()] { OpenRow(row); });
}

void TDirectoryListBox::BuildRows() {
  rows_->SetRows(DirectoryRows(Directory(), SortedForDisplay(directory_.ShownSubdirectories())));
  // The model reset has cleared the current row, so it is set anew. The levels fill the first rows
  // and the shown directory is the last of them: with 3 levels it is row 2.
  if (const int levels = LevelCount(Directory()); levels > 0) {
    setCurrentIndex(rows_->index(levels - 1));
    // Levels come first, so from the top D's row is usually in sight already.
    scrollToTop();
    // Moves nothing when the row is already in sight; with more levels than fit, it brings the row
    // into view.
    if (isVisible()) scrollTo(currentIndex());
  }
}

void TDirectoryListBox::RaiseChange() {
  if (on_change_) on_change_();
}

}  // namespace tallyfix
