// The entry list's rows: raw-byte names in list order with their icons.
#ifndef TALLYFIX_UI_ENTRY_LIST_MODEL_H_
#define TALLYFIX_UI_ENTRY_LIST_MODEL_H_

#include <QAbstractListModel>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/name_arena.h"

namespace tallyfix {

enum class EntryIcon : unsigned char { kNone, kFile, kExecutable };

class EntryListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // data() under this role gives the row's EntryIcon as an int.
  static constexpr int kIconRole = Qt::UserRole;

  // A row refers to its name in the names the rows were given with.
  struct Row {
    std::uint32_t name = 0;
    EntryIcon icon = EntryIcon::kNone;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The display text is the name decoded from the locale's encoding; bytes
  // that are not valid there show as replacement characters.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  std::string_view Name(int row) const { return names_.At(At(row).name); }
  EntryIcon Icon(int row) const { return At(row).icon; }
  void Insert(int row, std::string_view name, EntryIcon icon);
  // Replaces every row in one reset; names and rows get the previous ones
  // back, so a refill reuses their buffers.
  void Reset(NameArena& names, std::vector<Row>& rows);
  void Clear();

 private:
  const Row& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

  NameArena names_;
  std::vector<Row> rows_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_ENTRY_LIST_MODEL_H_
