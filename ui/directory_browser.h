// TDriveComboBox and TDirectoryListBox: moving through drives and directories.
#ifndef TALLYFIX_UI_DIRECTORY_BROWSER_H_
#define TALLYFIX_UI_DIRECTORY_BROWSER_H_

#include <QComboBox>
#include <QListView>
#include <functional>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace tallyfix {

// The drive selector: one row per drive, built once when its window is created.
class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  using DriveSource = std::function<std::vector<platform::Drive>()>;
  // read_drives is called once, when the window is created.
  explicit TDriveComboBox(QWidget* parent = nullptr,
                          DriveSource read_drives = platform::ReadDrives);

  // The selected drive's mount point.
  const std::string& Drive() const;
  // Raised on window creation and on the user's selection of a row.
  void SetOnChange(std::function<void()> on_change);
};

// The directory list: the levels of the directory D and its subdirectories.
class TDirectoryListBox : public QListView {
  Q_OBJECT

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);

  // D, the shown directory.
  const std::string& Directory() const;
  // Enters the drive's current directory unless D lies on it; throws InOutError.
  void SetDrive(const std::string& drive);
  // Reads the rows again for D, then raises the change event.
  void Rebuild();
  // What a double-click or Enter on the row does; throws InOutError.
  void OpenRow(int row);
  // Raised after D changed and after a rebuild.
  void SetOnChange(std::function<void()> on_change);
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_DIRECTORY_BROWSER_H_
