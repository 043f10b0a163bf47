/*
 * Serves the directory list's rows to a Qt view as a flat model: SetRows replaces them all inside
 * one reset, and data() hands out a row's name, icon and icon position by role.
 */
#include "ui/directory_rows_model.h"

#include <QString>
#include <utility>

namespace tallyfix {

void DirectoryRowsModel::SetRows(std::vector<DirectoryRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int DirectoryRowsModel::rowCount(const QModelIndex& parent) const {
  // Rows have no children, so a valid parent counts none.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DirectoryRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const DirectoryRow& row = Row(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromLocal8Bit(row.name.data(), static_cast<qsizetype>(row.name.size()));
    case kIconRole:
      return static_cast<int>(row.icon);
    case kIconLeftRole:
      return row.icon_left;
    default:
      return {};
  }
}

}  // namespace tallyfix
