// The entry list's rows for Qt's views: the toolkit-free entry list model's
// names, decoded for display, with their icons.
#ifndef TALLYFIX_UI_QT_ENTRY_LIST_ITEM_MODEL_H_
#define TALLYFIX_UI_QT_ENTRY_LIST_ITEM_MODEL_H_

#include <QAbstractListModel>
#include <functional>
#include <string_view>

#include "ui/core/entry_list_model.h"

namespace tallyfix {

class EntryListItemModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // data() under this role gives the row's EntryIcon as an int.
  static constexpr int kIconRole = Qt::UserRole;

  // Shows entries, which must outlive it and change only through it.
  EntryListItemModel(EntryListModel& entries, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // Without the two virtual calls of the base's bounds check: the view asks
  // for every row's index on each layout.
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  // The display text is the name decoded from the locale's encoding; bytes
  // that are not valid there show as replacement characters.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  std::string_view Name(int row) const { return entries_.Name(row); }
  void Insert(int row, std::string_view name);
  // Replaces every row with those the entries prepared, in one reset.
  void ShowPrepared();
  void Clear();

 private:
  EntryListModel& entries_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_ENTRY_LIST_ITEM_MODEL_H_
