// TFileListBox: the entry list, a sorted multi-selection list of raw-byte names
// that reads a directory's ordinary files with their icons.
#ifndef TALLYFIX_UI_FILE_LIST_BOX_H_
#define TALLYFIX_UI_FILE_LIST_BOX_H_

#include <QListView>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "engine/entry_list.h"
#include "engine/name_arena.h"
#include "engine/shown_directory.h"
#include "ui/entry_list_model.h"

class QShowEvent;

namespace tallyfix {

class TFileListBox : public QListView, public EntryList {
  Q_OBJECT

 public:
  explicit TFileListBox(QWidget* parent = nullptr);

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
  // Enters path; when it differs from Directory(), moves there and reads it.
  // Throws InOutError when refused.
  void SetDirectory(const std::string& path);
  // Enters Directory() and reads its files again. Throws InOutError when
  // refused, keeping the previous entries.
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
  // Replaces every entry with read_names_ in order_, with their file icons
  // or none.
  void ShowInOrder(bool with_icons);

  EntryListModel* model_;
  // Buffers of the next fill, kept from one fill to the next.
  NameArena read_names_;
  std::vector<std::uint32_t> order_;
  std::vector<EntryListModel::Row> rows_;
  ShownDirectory directory_;
  // The last fill's keys, being freed meanwhile.
  std::future<void> keys_released_;
  bool shown_before_ = false;
  // The selection as per-row flags, valid while selection_read_: set empty
  // by a reset of the rows, kept by each change of the selection, dropped by
  // any other change of the rows.
  mutable std::vector<bool> selection_flags_;
  mutable bool selection_read_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_FILE_LIST_BOX_H_
