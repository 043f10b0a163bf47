// TFileListBox: the entry list, a sorted multi-selection list of raw-byte names
// that shows the shown directory's ordinary files with their icons.
#ifndef TALLYFIX_UI_QT_FILE_LIST_BOX_H_
#define TALLYFIX_UI_QT_FILE_LIST_BOX_H_

#include <QListView>
#include <string>
#include <vector>

#include "engine/entry_list.h"
#include "ui/core/entry_list_model.h"

class QShowEvent;

namespace tallyfix {

class EntryListItemModel;
class ShownDirectory;

class TFileListBox : public QListView, public EntryList {
  Q_OBJECT

 public:
  // Stands on directory, which must outlive it.
  explicit TFileListBox(ShownDirectory& directory, QWidget* parent = nullptr);

  // EntryList: names without icons (Folder mode fills the list this way).
  int Count() const override;
  std::string Name(int index) const override;
  bool Selected(int index) const override;
  void Clear() override;
  void Add(std::string name) override;
  void AddMany(std::vector<std::string> names) override;

  // The directory whose files the list reads.
  const std::string& Directory() const;
  // Enters the drive's current directory and reads it, unless the list's
  // directory already lies on that drive. Throws InOutError when refused.
  void SetDrive(const std::string& drive);
  // When path differs from Directory(), enters it and reads it. Throws
  // InOutError when refused.
  void SetDirectory(const std::string& path);
  // Reads the files of Directory() again. Throws InOutError when it is gone,
  // keeping the previous entries.
  void ReadDirectory();

 protected:
  // The first show reads the directory, as reading is skipped before.
  void showEvent(QShowEvent* event) override;
  // Keeps the per-row flags in step with each change of the selection, so a
  // command reads them at no cost per selected range.
  void selectionChanged(const QItemSelection& selected,
                        const QItemSelection& deselected) override;
  // Shift+click selects the range from the anchor alone; Ctrl+Shift+click
  // adds it to the selection.
  QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event = nullptr) const override;

 private:
  bool HasWindow() const;
  // Reads every selected row into selection_flags_ in one pass over the
  // selection's ranges.
  void ReadSelection() const;

  ShownDirectory& directory_;
  EntryListModel entries_;
  EntryListItemModel* model_;
  bool shown_before_ = false;
  // The selection as per-row flags, valid while selection_read_: set empty
  // by a reset of the rows, kept by each change of the selection, dropped by
  // any other change of the rows.
  mutable std::vector<bool> selection_flags_;
  mutable bool selection_read_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_FILE_LIST_BOX_H_
