// TFileListBox: the entry list on a virtual list box: the rows live in an
// EntryListModel and the list box holds only their count and selection.
#ifndef TALLYFIX_UI_WIN32_FILE_LIST_BOX_H_
#define TALLYFIX_UI_WIN32_FILE_LIST_BOX_H_

#include <windows.h>

#include <string>
#include <vector>

#include "engine/entry_list.h"
#include "ui/core/entry_list_model.h"

namespace tallyfix {

class ShownDirectory;

class TFileListBox final : public EntryList {
 public:
  // A child of parent with id; stands on directory, which must outlive it.
  TFileListBox(ShownDirectory& directory, HWND parent, int id);

  HWND Handle() const { return handle_; }

  // EntryList: names without icons (Folder mode fills the list this way).
  int Count() const override;
  std::string Name(int index) const override;
  bool Selected(int index) const override;
  // One question to the list, where one per entry takes seconds under Wine.
  std::vector<int> SelectedIndices() const override;
  void Clear() override;
  void Add(std::string name) override;
  void AddMany(std::vector<std::string> names) override;

  // The row as shown: the name in the ANSI code page, decoded.
  std::wstring RowText(int row) const;
  EntryIcon RowIcon(int row) const { return entries_.Icon(row); }

  // From the window's first showing on, readings take place.
  void Shown() { shown_ = true; }
  // Reads the shown directory's ordinary files again. Throws InOutError when
  // it is gone, keeping the previous entries.
  void ReadDirectory();

  void Draw(const DRAWITEMSTRUCT& item, int dpi) const;
  static int RowHeight(int dpi);

 private:
  // The list box takes the model's rows, none selected.
  void ShowRows();

  ShownDirectory& directory_;
  EntryListModel entries_;
  HWND handle_;
  bool shown_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_FILE_LIST_BOX_H_
