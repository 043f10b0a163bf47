/*
 * Keeps the directory rows in a vector and answers a view's requests for name, icon and icon
 * offset from it. SetRows replaces the whole vector inside a model reset, so views drop their
 * current row and selection each time.
 */
#include "ui/qt/directory_rows_model.h"

#include <utility>

#include "ui/qt/display_name.h"

namespace tallyfix {

void DirectoryRowsModel::SetRows(std::vector<DirectoryRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int DirectoryRowsModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: only the invalid root index has rows beneath it.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DirectoryRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const DirectoryRow& row = Row(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return DisplayName(row.name);
    case kIconRole:
      return static_cast<int>(row.icon);
    case kIconLeftRole:
      return row.icon_left;
    default:
      return {};
  }
}

}  // namespace tallyfix
