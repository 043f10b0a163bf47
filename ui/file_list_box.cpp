/*
 * Keeps a list of names in display order, filled either name by name or whole. A whole fill, from
 * AddMany on an empty list or from ReadDirectory, gathers names in read_names_, works out order_
 * and hands the result to the model through ShowInOrder in one reset. The selection is mirrored in
 * per-row flags: model signals reset or invalidate them, selectionChanged updates them, and
 * Selected rereads them when stale. Reading a directory waits until the widget has a window.
 */
#include "ui/file_list_box.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QShowEvent>
#include <utility>

#include "engine/current_directory.h"
#include "engine/entry_listing.h"
#include "ui/entry_list_model.h"
#include "ui/entry_row_delegate.h"
#include "ui/error_box.h"
#include "ui/name_order.h"
#include "ui/reading_wait_cursor.h"
#include "ui/window_first.h"

namespace tallyfix {

TFileListBox::TFileListBox(QWidget* parent) : QListView(parent), model_(new EntryListModel(this)) {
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
  // Inserted, removed or moved rows shift the row numbers the flags are indexed by, so the next
  // Selected reads them afresh.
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
  return index >= 0 && static_cast<std::size_t>(index) < selection_flags_.size() &&
         selection_flags_[static_cast<std::size_t>(index)];
}

void TFileListBox::Clear() { model_->Clear(); }

// Binary search for the first row not less than name, which keeps the list sorted; it relies on
// the rows already being in NameOrder.
void TFileListBox::Add(std::string name) {
  const NameOrder& order = NameOrder::System();
  int low = 0;
  int high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (order.Less(model_->Name(middle), name)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  model_->Insert(low, name, EntryIcon::kNone);
}

void TFileListBox::AddMany(std::vector<std::string> names) {
  // ShowInOrder replaces every row, so the whole fill is only for an empty list.
  if (Count() > 0) {
    EntryList::AddMany(std::move(names));
    return;
  }
  read_names_.Clear();
  for (const std::string& name : names) read_names_.Add(name);
  NameOrder::System().Order(read_names_, order_);
  ShowInOrder(false);
}

const std::string& TFileListBox::Directory() const { return directory_.Path(); }

void TFileListBox::SetDrive(const std::string& drive) {
  if (directory_.EnterDrive(drive)) ReadDirectory();
}

void TFileListBox::SetDirectory(const std::string& path) {
  // Entered before the comparison, so a directory that can no longer be entered throws even when
  // it is the one shown.
  EnterDirectoryAndReturn(path);
  if (path == directory_.Path()) return;
  directory_.Enter(path);
  ReadDirectory();
}

// Names go to read_names_ while the model keeps its rows, so an exception from the reading leaves
// the old entries on show. The callback's found counts from 1, hence found - 1 for the name just
// read.
void TFileListBox::ReadDirectory() {
  if (!HasWindow()) return;
  ReadingWaitCursor cursor;
  NameOrder::Sorting sorting(NameOrder::System());
  directory_.ReadFiles(read_names_, [&](std::size_t found) {
    // The reading made room for the names it expects; the keys follow suit.
    if (found == 1) sorting.Reserve(read_names_.Room(), read_names_.ByteRoom());
    cursor.EntryPlaced(found - 1);
    sorting.Add(read_names_.At(found - 1));
  });
  sorting.Finish(read_names_, order_);
  ShowInOrder(true);
  keys_released_ = std::move(sorting).Release();
}

void TFileListBox::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
  QListView::selectionChanged(selected, deselected);
  if (!selection_read_) return;
  const auto mark = [this](const QItemSelection& ranges, bool value) {
    for (const QItemSelectionRange& range : ranges) {
      // A range beyond the flags means they no longer match the rows; returning false makes the
      // next Selected read the selection anew.
      if (range.bottom() >= static_cast<int>(selection_flags_.size())) return false;
      for (int row = range.top(); row <= range.bottom(); ++row) {
        selection_flags_[static_cast<std::size_t>(row)] = value;
      }
    }
    return true;
  };
  // Deselected goes first, so a row in both selections ends up selected.
  selection_read_ = mark(deselected, false) && mark(selected, true);
}

void TFileListBox::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  if (shown_before_) return;
  shown_before_ = true;
  RunWhenOnScreen(*this, [this] { RunGuarded([this] { ReadDirectory(); }); });
}

QItemSelectionModel::SelectionFlags TFileListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
  if (event != nullptr && event->type() == QEvent::MouseButtonPress) {
    const Qt::KeyboardModifiers modifiers = static_cast<const QMouseEvent*>(event)->modifiers();
    if ((modifiers & Qt::ShiftModifier) && !(modifiers & Qt::ControlModifier)) {
      // Clear drops ranges picked earlier: with row 1 selected and the anchor at row 5,
      // Shift+click on row 7 leaves rows 5 to 7.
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

// Only asks whether the window exists; winId() would create it.
bool TFileListBox::HasWindow() const { return testAttribute(Qt::WA_WState_Created); }

void TFileListBox::ShowInOrder(bool with_icons) {
  rows_.clear();
  rows_.reserve(order_.size());
  // A row keeps its name's index in read_names_: with order_ {2, 0, 1} the first row shows name 2.
  // Icons are chosen before Reset, which swaps the names into the model.
  for (const std::uint32_t index : order_) {
    EntryIcon icon = EntryIcon::kNone;
    if (with_icons) {
      icon = HasExecutableExtension(read_names_.At(index)) ? EntryIcon::kExecutable
                                                           : EntryIcon::kFile;
    }
    rows_.push_back({index, icon});
  }
  model_->Reset(read_names_, rows_);
  read_names_.Clear();
  rows_.clear();
}

}  // namespace tallyfix
