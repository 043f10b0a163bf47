// The directory list's rows as a list model.
#ifndef TALLYFIX_UI_QT_DIRECTORY_ROWS_MODEL_H_
#define TALLYFIX_UI_QT_DIRECTORY_ROWS_MODEL_H_

#include <QAbstractListModel>
#include <vector>

#include "ui/core/directory_rows.h"

namespace tallyfix {

class DirectoryRowsModel : public QAbstractListModel {
 public:
  // Beside Qt::DisplayRole (the name, decoded for display).
  static constexpr int kIconRole = Qt::UserRole;  // FolderIcon as int
  static constexpr int kIconLeftRole = Qt::UserRole + 1;

  using QAbstractListModel::QAbstractListModel;

  void SetRows(std::vector<DirectoryRow> rows);
  const DirectoryRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  const std::vector<DirectoryRow>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<DirectoryRow> rows_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_DIRECTORY_ROWS_MODEL_H_
