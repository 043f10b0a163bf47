#include "ui/core/main_window_core.h"

#include <memory>
#include <string>

#include "engine/renumber_command.h"
#include "ui/core/command_run_policy.h"
#include "ui/core/main_window_view.h"

namespace tallyfix {

MainWindowCore::MainWindowCore(MainWindowView& view, const platform::DriveSource& drives,
                               ProgressObserver* observer)
    : view_(view), shown_(drives), observer_(observer) {}

void MainWindowCore::FormCreate() { view_.SetListModeIndex(0); }

// The directory list and the entry list stand on the one shown directory:
// entering the drive moves both, and the directory list's rebuild raises its
// change event, which reads the entries.
void MainWindowCore::DriveComboBox1Change() {
  ++drive_change_runs_;
  if (shown_.EnterDrive(view_.SelectedDrive())) view_.RebuildDirectoryList();
  FileAllRead();
}

void MainWindowCore::DirectoryListBox1Change() { FileAllRead(); }

void MainWindowCore::ComboBox1Change() { FileAllRead(); }

void MainWindowCore::PMBtnClick() {
  const std::string delta_text = view_.AskNumber();
  RunCommand([&](CommandProgress& progress) {
    RenumberSelection(shown_.Handle(), view_.FileList(), Mode(), delta_text, progress);
  });
}

void MainWindowCore::UpperBtnClick() { RunCaseCommand(CaseTarget::kUpper); }

void MainWindowCore::LowerBtnClick() { RunCaseCommand(CaseTarget::kLower); }

void MainWindowCore::FileAllRead() {
  ++file_all_read_runs_;
  if (Mode() == ListMode::kFolder) {
    GetSubDirectories(shown_, view_.FileList());
    return;
  }
  view_.ReadFileList();
}

void MainWindowCore::GetSubDirectories(const ShownDirectory& directory, EntryList& target) {
  directory.ReadSubdirectories(target);
}

ListMode MainWindowCore::Mode() const {
  return view_.ListModeIndex() == 1 ? ListMode::kFolder : ListMode::kFile;
}

void MainWindowCore::RunCaseCommand(CaseTarget target) {
  RunCommand([&](CommandProgress& progress) {
    ChangeCaseOfSelection(shown_.Handle(), view_.FileList(), Mode(), target, progress);
  });
}

void MainWindowCore::RunCommand(const std::function<void(CommandProgress&)>& entries_step) {
  const std::unique_ptr<CommandRunView> run = view_.BeginCommandRun();
  CommandRunPolicy policy(*run, observer_);
  {
    // Whatever the command changed is read again, even within one display
    // that had read the folder before the command.
    struct Changed {
      const ShownDirectory& shown;
      ~Changed() { shown.Forget(); }
    } changed{shown_};
    entries_step(policy);
  }
  run->EntriesDone();
  // The program ends: lists nobody will see are not read again.
  if (run->CloseRequested()) {
    view_.Close();
    return;
  }
  FileAllRead();
  view_.RebuildDirectoryList();
}

}  // namespace tallyfix
