// TDriveComboBox and TDirectoryListBox: moving through drives and directories.
#ifndef TALLYFIX_UI_DIRECTORY_BROWSER_H_
#define TALLYFIX_UI_DIRECTORY_BROWSER_H_

#include <QComboBox>
#include <QListView>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "engine/shown_directory.h"
#include "platform/drives.h"
#include "ui/directory_rows.h"

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QShowEvent;

namespace tallyfix {

class DirectoryRowsModel;

// The drive selector: one row per drive, built once when its window is created.
class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Its drive starts as the drive of the process's current directory.
  explicit TDriveComboBox(QWidget* parent = nullptr);

  // The selected drive's mount point.
  const std::string& Drive() const;
  // Raised on window creation and on the user's selection of a row.
  void SetOnChange(std::function<void()> on_change);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateRows();
  void PickRow(int row);
  void RaiseChange();

  std::vector<platform::Drive> drives_;
  std::string drive_;
  bool created_ = false;
  std::function<void()> on_change_;
};

// The directory list: the levels of the directory D and its subdirectories.
class TDirectoryListBox : public QListView {
  Q_OBJECT

 public:
  // Starts on the process's current directory.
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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void BuildRows();
  void RaiseChange();

  DirectoryRowsModel* rows_;
  ShownDirectory directory_;
  std::function<void()> on_change_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_DIRECTORY_BROWSER_H_
