// MainWindowView: what the main window's handlers ask of a front end's
// window, so the handlers are written once for every toolkit.
#ifndef TALLYFIX_UI_CORE_MAIN_WINDOW_VIEW_H_
#define TALLYFIX_UI_CORE_MAIN_WINDOW_VIEW_H_

#include <memory>
#include <string>

namespace tallyfix {

class CommandRunView;
class EntryList;

// Component events (a new drive, a new directory, a list mode the user
// chose) reach the handlers as calls on MainWindowCore; errors leave the
// handlers as exceptions, which the front end shows in its error box.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // The list-mode selector's row: 0 "File", 1 "Folder".
  virtual int ListModeIndex() const = 0;
  virtual void SetListModeIndex(int index) = 0;
  // The drive the drive selector shows.
  virtual std::string SelectedDrive() const = 0;
  // The directory list reads its rows again for the shown directory, then
  // raises its change event.
  virtual void RebuildDirectoryList() = 0;
  // The entry list, as the commands read it and Folder mode fills it.
  virtual EntryList& FileList() = 0;
  // The entry list reads the shown directory's ordinary files. Throws
  // InOutError.
  virtual void ReadFileList() = 0;
  // Shows the number dialog modally; the text of its field once it closes.
  virtual std::string AskNumber() = 0;
  // Begins a command run; it ends when the result goes.
  virtual std::unique_ptr<CommandRunView> BeginCommandRun() = 0;
  // Closes the main window, which ends the program.
  virtual void Close() = 0;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_MAIN_WINDOW_VIEW_H_
