/*
 * Keeps a sorted list of names beside a Qt model over them and refills the list from the shown
 * directory. A change of drive or path enters the directory first and then goes through
 * ReadDirectory, which does nothing until the widget has a window; the first show therefore starts
 * a read. Selection is mirrored in per-row flags: resets clear them, selection changes update
 * them, and other row changes mark them stale, so that the next call of Selected rebuilds them.
 */
#include "ui/qt/file_list_box.h"

#include <QApplication>
#include <QCursor>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QShowEvent>
#include <utility>

#include "engine/shown_directory.h"
#include "ui/core/name_order.h"
#include "ui/core/reading_wait_cursor.h"
#include "ui/qt/entry_list_item_model.h"
#include "ui/qt/entry_row_delegate.h"
#include "ui/qt/error_box.h"
#include "ui/qt/list_accessible.h"
#include "ui/qt/window_first.h"

namespace tallyfix {

TFileListBox::TFileListBox(ShownDirectory& directory, QWidget* parent)
    : QListView(parent),
      directory_(directory),
      entries_(NameOrder::System()),
      model_(new EntryListItemModel(entries_, this)) {
  InstallListAccessible();
  setModel(model_);
  setItemDelegate(new EntryRowDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setSpacing(0);
  setAccessibleName(QStringLiteral("名前を変える項目"));
  // A reset empties the selection; the flags follow it from there on.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    selection_flags_.assign(static_cast<std::size_t>(Count()), false);
    selection_read_ = true;
  });
  // Inserting, removing or moving rows changes which name a row number stands for, so the flags
  // are dropped and not patched.
  const auto forget_selection = [this] { selection_read_ = false; };
  connect(model_, &QAbstractItemModel::rowsInserted, this, forget_selection);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, forget_selection);
  connect(model_, &QAbstractItemModel::rowsMoved, this, forget_selection);
  connect(model_, &QAbstractItemModel::layoutChanged, this, forget_selection);
}

int TFileListBox::Count() const { return model_->rowCount(); }

std::string TFileListBox::Name(int index) const { return std::string(model_->Name(index)); }

bool TFileListBox::Selected(int index) const {
  if (!selection_read_) ReadSelection();
  // An index outside the flags, negative ones included, reads as not selected.
  return index >= 0 && static_cast<std::size_t>(index) < selection_flags_.size() &&
         selection_flags_[static_cast<std::size_t>(index)];
}

void TFileListBox::Clear() { model_->Clear(); }

void TFileListBox::Add(std::string name) { model_->Insert(entries_.SortedPlace(name), name); }

void TFileListBox::AddMany(std::vector<std::string> names) {
  // A reset replaces the rows, so the one-reset path serves just an empty list; otherwise the base
  // class adds the names to those present.
  if (Count() > 0) {
    EntryList::AddMany(std::move(names));
    return;
  }
  entries_.Arrange(names);
  model_->ShowPrepared();
}

const std::string& TFileListBox::Directory() const { return directory_.Path(); }

void TFileListBox::SetDrive(const std::string& drive) {
  if (directory_.EnterDrive(drive)) ReadDirectory();
}

void TFileListBox::SetDirectory(const std::string& path) {
  if (path == directory_.Path()) return;
  directory_.Enter(path);
  ReadDirectory();
}

void TFileListBox::ReadDirectory() {
  if (!HasWindow()) return;
  ReadingWaitCursor cursor([] { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); },
                           [] { QApplication::restoreOverrideCursor(); });
  entries_.Read(directory_, [&](std::size_t found) { cursor.EntryPlaced(found - 1); });
  // Reached only when Read returns normally; an exception skips the reset, and the rows in the
  // view stay.
  model_->ShowPrepared();
}

void TFileListBox::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
  QListView::selectionChanged(selected, deselected);
  if (!selection_read_) return;
  const auto mark = [this](const QItemSelection& ranges, bool value) {
    for (const QItemSelectionRange& range : ranges) {
      // A range past the flags' end shows that they no longer match the rows; giving up here makes
      // the next Selected read afresh.
      if (range.bottom() >= static_cast<int>(selection_flags_.size())) return false;
      for (int row = range.top(); row <= range.bottom(); ++row) {
        selection_flags_[static_cast<std::size_t>(row)] = value;
      }
    }
    return true;
  };
  // Deselected rows go first, so a row in both sets ends up selected. If either pass fails, the
  // flags count as unread.
  selection_read_ = mark(deselected, false) && mark(selected, true);
}

void TFileListBox::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  if (shown_before_) return;
  shown_before_ = true;
  // ReadDirectory can throw, and RunGuarded turns the exception into an error box instead of
  // letting it unwind into Qt.
  RunWhenOnScreen(*this, [this] { RunGuarded([this] { ReadDirectory(); }); });
}

QItemSelectionModel::SelectionFlags TFileListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
  if (event != nullptr && event->type() == QEvent::MouseButtonPress) {
    const Qt::KeyboardModifiers modifiers = static_cast<const QMouseEvent*>(event)->modifiers();
    if ((modifiers & Qt::ShiftModifier) && !(modifiers & Qt::ControlModifier)) {
      // Clear drops the ranges selected earlier, which Qt's own command for a Shift press would
      // keep.
      command |= QItemSelectionModel::Clear;
    }
  }
  return command;
}

void TFileListBox::ReadSelection() const {
  selection_flags_.assign(static_cast<std::size_t>(Count()), false);
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) {
      selection_flags_[static_cast<std::size_t>(row)] = true;
    }
  }
  selection_read_ = true;
}

bool TFileListBox::HasWindow() const { return testAttribute(Qt::WA_WState_Created); }

}  // namespace tallyfix
