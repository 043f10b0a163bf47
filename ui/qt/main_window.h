// TForm1: the main window, its controls and the handlers that keep them in step.
#ifndef TALLYFIX_UI_QT_MAIN_WINDOW_H_
#define TALLYFIX_UI_QT_MAIN_WINDOW_H_

#include <QMainWindow>
#include <memory>
#include <string>

#include "platform/drives.h"
#include "ui/core/main_window_core.h"
#include "ui/core/main_window_view.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace tallyfix {

class ProgressObserver;
class TDalog1;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;

// The Qt front end of MainWindowCore: the controls, and the handlers under
// the system's names running the core's.
class TForm1 : public QMainWindow, private MainWindowView {
  Q_OBJECT

 public:
  // With the drives of drives; observer, when given, is told of each entry
  // of every command. Both must outlive the window.
  explicit TForm1(const platform::DriveSource& drives = platform::SystemDrives(),
                  ProgressObserver* observer = nullptr, QWidget* parent = nullptr);

  // The dialog PMBtnClick asks for the number; it is created after the window.
  void SetNumberDialog(TDalog1* number_dialog);

  void FormCreate();
  void DriveComboBox1Change();
  void DirectoryListBox1Change();
  void ComboBox1Change();
  void PMBtnClick();
  void UpperBtnClick();
  void LowerBtnClick();
  void Exit1Click();
  void FileAllRead();

  QPushButton* PMBtn;
  TFileListBox* FileListBox1;
  TDirectoryListBox* DirectoryListBox1;
  TDriveComboBox* DriveComboBox1;
  QPushButton* UpperBtn;
  QPushButton* LowerBtn;
  QMenuBar* MainMenu1;
  QMenu* File1;
  QAction* Exit1;
  QLabel* Label1;
  QLabel* Label2;
  QComboBox* ComboBox1;

 private:
  // Reads the core's counts.
  friend class TForm1Peer;

  // MainWindowView.
  int ListModeIndex() const override;
  void SetListModeIndex(int index) override;
  std::string SelectedDrive() const override;
  void RebuildDirectoryList() override;
  EntryList& FileList() override;
  void ReadFileList() override;
  std::string AskNumber() override;
  std::unique_ptr<CommandRunView> BeginCommandRun() override;
  void Close() override;

  // Before the controls, which stand on its shown directory.
  MainWindowCore core_;
  TDalog1* number_dialog_ = nullptr;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_MAIN_WINDOW_H_
