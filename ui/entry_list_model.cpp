#include "ui/entry_list_model.h"

#include <utility>

#include "ui/display_name.h"

namespace tallyfix {

int EntryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = At(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return DisplayName(row.name);
    case kIconRole:
      return static_cast<int>(row.icon);
    default:
      return {};
  }
}

void EntryListModel::Insert(int row, Row entry) {
  beginInsertRows(QModelIndex(), row, row);
  rows_.insert(rows_.begin() + row, std::move(entry));
  endInsertRows();
}

void EntryListModel::Reset(std::vector<Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

}  // namespace tallyfix
