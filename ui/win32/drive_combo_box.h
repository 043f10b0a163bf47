// TDriveComboBox: the drive selector, an owner-drawn drop-down list.
#ifndef TALLYFIX_UI_WIN32_DRIVE_COMBO_BOX_H_
#define TALLYFIX_UI_WIN32_DRIVE_COMBO_BOX_H_

#include <windows.h>

#include <functional>
#include <string>

#include "ui/core/drive_rows.h"

namespace tallyfix {

class ShownDirectory;

// One row per drive, built once when the window is first shown.
class TDriveComboBox {
 public:
  // A child of parent with id; its drive starts as the shown directory's,
  // its rows are the drives of the shown directory's source.
  TDriveComboBox(const ShownDirectory& directory, HWND parent, int id);

  HWND Handle() const { return handle_; }
  // The selected drive's mount point.
  const std::string& Drive() const { return selection_.Drive(); }
  // The row as shown.
  std::wstring RowText(int row) const;

  // Builds the rows, selects the drive's and raises the change event.
  void CreateRows();
  // The user selected a row (CBN_SELCHANGE).
  void Picked();
  // Raised on the rows' creation and on the user's selection of a row.
  void SetOnChange(std::function<void()> on_change);

  void Draw(const DRAWITEMSTRUCT& item, int dpi) const;
  static int RowHeight(HFONT font, int dpi);

 private:
  void RaiseChange();

  const platform::DriveSource& source_;
  DriveSelection selection_;
  HWND handle_;
  std::function<void()> on_change_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_DRIVE_COMBO_BOX_H_
