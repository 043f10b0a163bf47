// What widget tests read or set beyond the widgets' own interface: handler
// counts, the rows behind the lists and the spin buttons.
#ifndef TALLYFIX_TESTS_SUPPORT_UI_PEERS_H_
#define TALLYFIX_TESTS_SUPPORT_UI_PEERS_H_

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QString>

#include "ui/core/directory_rows.h"
#include "ui/qt/directory_list_box.h"
#include "ui/qt/directory_rows_model.h"
#include "ui/qt/drive_combo_box.h"
#include "ui/qt/entry_list_item_model.h"
#include "ui/qt/file_list_box.h"
#include "ui/qt/main_window.h"
#include "ui/qt/spin_edit.h"

namespace tallyfix {

// How often TForm1's handlers ran since the window was created.
class TForm1Peer {
 public:
  static int FileAllReadRuns(const TForm1& form) { return form.core_.file_all_read_runs(); }
  static int DriveChangeRuns(const TForm1& form) { return form.core_.drive_change_runs(); }
};

class TSpinEditPeer {
 public:
  static SpinButton* UpButton(const TSpinEdit& edit) { return edit.up_button_; }
  static SpinButton* DownButton(const TSpinEdit& edit) { return edit.down_button_; }
};

// The directory list's rows, read through its model.
inline int RowCount(const TDirectoryListBox& list) { return list.model()->rowCount(); }
inline QString RowText(const TDirectoryListBox& list, int row) {
  return list.model()->index(row, 0).data(Qt::DisplayRole).toString();
}
inline FolderIcon RowIcon(const TDirectoryListBox& list, int row) {
  return static_cast<FolderIcon>(
      list.model()->index(row, 0).data(DirectoryRowsModel::kIconRole).toInt());
}
inline int RowIconLeft(const TDirectoryListBox& list, int row) {
  return list.model()->index(row, 0).data(DirectoryRowsModel::kIconLeftRole).toInt();
}

// The entry list's icons and selection, through its model.
inline EntryIcon IconOf(const TFileListBox& list, int index) {
  return static_cast<EntryIcon>(
      list.model()->index(index, 0).data(EntryListItemModel::kIconRole).toInt());
}
inline bool HasIcon(const TFileListBox& list, int index) {
  return IconOf(list, index) != EntryIcon::kNone;
}
inline bool HasExecutableIcon(const TFileListBox& list, int index) {
  return IconOf(list, index) == EntryIcon::kExecutable;
}
inline void SetSelected(TFileListBox& list, int index, bool selected) {
  const auto command = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
  list.selectionModel()->select(list.model()->index(index, 0), command);
}

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_UI_PEERS_H_
