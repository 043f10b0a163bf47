#include "ui/file_list_box.h"

#include <QItemSelectionModel>
#include <QShowEvent>
#include <utility>

#include "engine/current_directory.h"
#include "engine/entry_listing.h"
#include "platform/current_directory.h"
#include "platform/drives.h"
#include "ui/entry_list_model.h"
#include "ui/entry_row_delegate.h"
#include "ui/error_box.h"
#include "ui/name_order.h"
#include "ui/reading_wait_cursor.h"

namespace tallyfix {

TFileListBox::TFileListBox(QWidget* parent)
    : QListView(parent), model_(new EntryListModel(this)), directory_(CurrentDirectory()) {
  setModel(model_);
  setItemDelegate(new EntryRowDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setSpacing(0);
}

int TFileListBox::Count() const { return model_->rowCount(); }

std::string TFileListBox::Name(int index) const { return model_->At(index).name; }

bool TFileListBox::Selected(int index) const {
  return selectionModel()->isSelected(model_->index(index));
}

void TFileListBox::Clear() { model_->Reset({}); }

void TFileListBox::Add(std::string name) {
  const NameOrder& order = NameOrder::System();
  int low = 0;
  int high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (order.Less(model_->At(middle).name, name)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  model_->Insert(low, {std::move(name), EntryIcon::kNone});
}

void TFileListBox::AddMany(std::vector<std::string> names) {
  if (Count() > 0) {
    EntryList::AddMany(std::move(names));
    return;
  }
  ShowSorted(std::move(names), false);
}

const std::string& TFileListBox::Directory() const { return directory_; }

void TFileListBox::SetDrive(const std::string& drive) {
  if (platform::DriveOfPath(directory_) == drive) return;
  MoveTo(platform::DriveCurrentDirectory(drive));
}

void TFileListBox::SetDirectory(const std::string& path) {
  const std::string previous = CurrentDirectory();
  EnterDirectory(path);
  // Back where it was; a vanished previous directory is no reason to refuse
  // the new one.
  if (!previous.empty()) platform::ChangeCurrentDirectory(previous);
  if (path != directory_) MoveTo(path);
}

void TFileListBox::ReadDirectory() {
  if (!HasWindow()) return;
  EnterDirectory(directory_);
  ReadingWaitCursor cursor;
  ShowSorted(GetFiles(".", [&cursor](std::size_t found) { cursor.EntryPlaced(found - 1); }),
             true);
}

void TFileListBox::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  if (shown_before_) return;
  shown_before_ = true;
  RunGuarded([this] { ReadDirectory(); });
}

bool TFileListBox::HasWindow() const { return testAttribute(Qt::WA_WState_Created); }

void TFileListBox::ShowSorted(std::vector<std::string> names, bool with_icons) {
  NameOrder::System().Sort(names);
  std::vector<EntryListModel::Row> rows;
  rows.reserve(names.size());
  for (std::string& name : names) {
    EntryIcon icon = EntryIcon::kNone;
    if (with_icons) icon = HasExecutableExtension(name) ? EntryIcon::kExecutable : EntryIcon::kFile;
    rows.push_back({std::move(name), icon});
  }
  model_->Reset(std::move(rows));
}

void TFileListBox::MoveTo(const std::string& path) {
  EnterDirectory(path);
  directory_ = CurrentDirectory();
  ReadDirectory();
}

}  // namespace tallyfix
