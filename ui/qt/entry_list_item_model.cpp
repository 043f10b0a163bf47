/*
 * Exposes an EntryListModel to Qt's views as a flat, single-column list, decoding names when the
 * display role is asked for. Reads pass straight to the entries. Insert, ShowPrepared and Clear
 * bracket each change with the begin and end notifications, so attached views stay in step with
 * the rows.
 */
#include "ui/qt/entry_list_item_model.h"

#include "ui/qt/display_name.h"

namespace tallyfix {

EntryListItemModel::EntryListItemModel(EntryListModel& entries, QObject* parent)
    : QAbstractListModel(parent), entries_(entries) {}

// Rows have no children, so a valid parent counts zero.
int EntryListItemModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : entries_.Count();
}

QModelIndex EntryListItemModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || row >= entries_.Count() || column != 0 || parent.isValid()) return {};
  return createIndex(row, column);
}

QVariant EntryListItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return DisplayName(entries_.Name(index.row()));
    case kIconRole:
      return static_cast<int>(entries_.Icon(index.row()));
    default:
      return {};
  }
}

void EntryListItemModel::Insert(int row, std::string_view name) {
  beginInsertRows(QModelIndex(), row, row);
  entries_.Insert(row, name);
  endInsertRows();
}

void EntryListItemModel::ShowPrepared() {
  beginResetModel();
  entries_.ShowPrepared();
  endResetModel();
}

void EntryListItemModel::Clear() {
  beginResetModel();
  entries_.Clear();
  endResetModel();
}

}  // namespace tallyfix
