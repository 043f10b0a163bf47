// MainWindowCore: the main window's handlers without a toolkit. It owns the
// shown directory and drives a front end's window through MainWindowView.
#ifndef TALLYFIX_UI_CORE_MAIN_WINDOW_CORE_H_
#define TALLYFIX_UI_CORE_MAIN_WINDOW_CORE_H_

#include <functional>

#include "engine/case_commands.h"
#include "engine/entry_list.h"
#include "engine/shown_directory.h"

namespace tallyfix {

class CommandProgress;
class MainWindowView;
class ProgressObserver;

namespace platform {
class DriveSource;
}  // namespace platform

class MainWindowCore {
 public:
  // On the process's current directory. view, drives and observer (which
  // may be null) must outlive it; nothing is asked of view before FormCreate.
  MainWindowCore(MainWindowView& view, const platform::DriveSource& drives,
                 ProgressObserver* observer);
  MainWindowCore(const MainWindowCore&) = delete;
  MainWindowCore& operator=(const MainWindowCore&) = delete;

  // The one place where the lists stand.
  ShownDirectory& Shown() { return shown_; }

  void FormCreate();
  void DriveComboBox1Change();
  void DirectoryListBox1Change();
  void ComboBox1Change();
  void PMBtnClick();
  void UpperBtnClick();
  void LowerBtnClick();
  void FileAllRead();
  void GetSubDirectories(const ShownDirectory& directory, EntryList& target);

  ListMode Mode() const;
  // How often each ran since the window was created.
  int file_all_read_runs() const { return file_all_read_runs_; }
  int drive_change_runs() const { return drive_change_runs_; }

 private:
  void RunCaseCommand(CaseTarget target);
  // Runs a command's entries under the front end's command run, then the two
  // refreshes; a close asked for meanwhile closes the window instead.
  void RunCommand(const std::function<void(CommandProgress&)>& entries_step);

  MainWindowView& view_;
  ShownDirectory shown_;
  ProgressObserver* observer_;
  int file_all_read_runs_ = 0;
  int drive_change_runs_ = 0;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_MAIN_WINDOW_CORE_H_
