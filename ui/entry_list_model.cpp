/*
 * Keeps names in an arena and, apart from them, the display rows that refer to them by index, so
 * an insertion shifts small rows rather than names.
 */
#include "ui/entry_list_model.h"

#include <utility>

#include "ui/display_name.h"

namespace tallyfix {

int EntryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return DisplayName(Name(index.row()));
    case kIconRole:
      return static_cast<int>(Icon(index.row()));
    default:
      return {};
  }
}

void EntryListModel::Insert(int row, std::string_view name, EntryIcon icon) {
  beginInsertRows(QModelIndex(), row, row);
  names_.Add(name);
  // The name goes to the end of the arena whatever its row, so the indexes in the other rows stay
  // right.
  rows_.insert(rows_.begin() + row, {static_cast<std::uint32_t>(names_.Count() - 1), icon});
  endInsertRows();
}

void EntryListModel::Reset(NameArena& names, std::vector<Row>& rows) {
  beginResetModel();
  std::swap(names_, names);
  std::swap(rows_, rows);
  endResetModel();
}

void EntryListModel::Clear() {
  beginResetModel();
  names_.Clear();
  rows_.clear();
  endResetModel();
}

}  // namespace tallyfix
