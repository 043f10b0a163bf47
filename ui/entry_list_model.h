// The entry list's rows: raw-byte names in list order with their icons.
#ifndef TALLYFIX_UI_ENTRY_LIST_MODEL_H_
#define TALLYFIX_UI_ENTRY_LIST_MODEL_H_

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace tallyfix {

enum class EntryIcon : unsigned char { kNone, kFile, kExecutable };

class EntryListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // data() under this role gives the row's EntryIcon as an int.
  static constexpr int kIconRole = Qt::UserRole;

  struct Row {
    std::string name;
    EntryIcon icon = EntryIcon::kNone;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The display text is the name decoded from the locale's encoding; bytes
  // that are not valid there show as replacement characters.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  const Row& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  void Insert(int row, Row entry);
  // Replaces every row in one reset.
  void Reset(std::vector<Row> rows);

 private:
  std::vector<Row> rows_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_ENTRY_LIST_MODEL_H_
