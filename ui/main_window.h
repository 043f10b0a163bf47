// TForm1: the main window, its controls and the handlers that keep them in step.
#ifndef TALLYFIX_UI_MAIN_WINDOW_H_
#define TALLYFIX_UI_MAIN_WINDOW_H_

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <functional>
#include <string>

#include "engine/case_commands.h"
#include "engine/command_progress.h"
#include "engine/entry_list.h"
#include "ui/directory_browser.h"
#include "ui/file_list_box.h"
#include "ui/number_dialog.h"

namespace tallyfix {

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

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
  void GetSubDirectories(const std::string& directory, EntryList& target);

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
  // Reads the counts below.
  friend class TForm1Peer;

  ListMode Mode() const;
  void RunCaseCommand(CaseTarget target);
  // Runs a command's entries under the wait cursor and its progress window,
  // then the two refreshes; a close asked for meanwhile closes the window
  // instead.
  void RunCommand(const std::function<void(CommandProgress&)>& entries_step);

  TDalog1* number_dialog_ = nullptr;
  // How often each ran since the window was created.
  int file_all_read_runs_ = 0;
  int drive_change_runs_ = 0;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_MAIN_WINDOW_H_
