// TDirectoryListBox: the directory list, the levels of the shown directory D
// and its subdirectories, on an owner-drawn list box.
#ifndef TALLYFIX_UI_WIN32_DIRECTORY_LIST_BOX_H_
#define TALLYFIX_UI_WIN32_DIRECTORY_LIST_BOX_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/core/directory_rows.h"

namespace tallyfix {

class ShownDirectory;

class TDirectoryListBox {
 public:
  // A child of parent with id; stands on directory, which must outlive it.
  TDirectoryListBox(ShownDirectory& directory, HWND parent, int id);

  HWND Handle() const { return handle_; }
  // D, the shown directory.
  const std::string& Directory() const;
  const std::vector<DirectoryRow>& Rows() const { return rows_; }
  // The row as shown.
  std::wstring RowText(int row) const;

  // Reads the rows for D without raising the change event.
  void BuildRows();
  // Reads the rows again for D, then raises the change event.
  void Rebuild();
  // What a double-click or Enter on the row does; throws InOutError.
  void OpenRow(int row);
  // The row a double-click or Enter opens: the highlighted one.
  void OpenHighlightedRow();
  // Raised after D changed and after a rebuild.
  void SetOnChange(std::function<void()> on_change);

  void Draw(const DRAWITEMSTRUCT& item, int dpi) const;
  static int RowHeight(HFONT font, int dpi);

 private:
  ShownDirectory& directory_;
  HWND handle_;
  std::vector<DirectoryRow> rows_;
  std::function<void()> on_change_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_DIRECTORY_LIST_BOX_H_
