// TForm1: the main window on the system's own controls, and the handlers
// that keep them in step, run by MainWindowCore.
#ifndef TALLYFIX_UI_WIN32_MAIN_WINDOW_H_
#define TALLYFIX_UI_WIN32_MAIN_WINDOW_H_

#include <windows.h>

#include <memory>
#include <string>

#include "ui/core/main_window_core.h"
#include "ui/core/main_window_view.h"
#include "ui/win32/directory_list_box.h"
#include "ui/win32/drive_combo_box.h"
#include "ui/win32/file_list_box.h"
#include "ui/win32/own_window.h"
#include "ui/win32/services.h"

namespace tallyfix {

class CommandRun;
class TDalog1;

class TForm1 final : public OwnWindow, private MainWindowView {
 public:
  enum ControlId : int {
    kPMBtnId = 11,
    kFileListBox1Id,
    kDirectoryListBox1Id,
    kDriveComboBox1Id,
    kUpperBtnId,
    kLowerBtnId,
    kComboBox1Id,
    kExit1Id,
  };

  // Hidden, at its designed place; services must outlive it.
  explicit TForm1(const Services& services);
  ~TForm1() override;

  // The dialog PMBtnClick asks for the number; it is created after the window.
  void SetNumberDialog(TDalog1* number_dialog) { number_dialog_ = number_dialog; }
  // Shows the window with the show command; the first showing reads the
  // lists, in tab order, and raises the drive selector's change event.
  void Show(int show_command);

  void FormCreate();
  void DriveComboBox1Change();
  void DirectoryListBox1Change();
  void ComboBox1Change();
  void PMBtnClick();
  void UpperBtnClick();
  void LowerBtnClick();
  void Exit1Click();
  void FileAllRead();

  const MainWindowCore& Core() const { return core_; }
  // The run of the command under way, if any.
  const CommandRun* RunningCommand() const { return running_; }

  HWND PMBtn;
  std::unique_ptr<TFileListBox> FileListBox1;
  std::unique_ptr<TDirectoryListBox> DirectoryListBox1;
  std::unique_ptr<TDriveComboBox> DriveComboBox1;
  HWND UpperBtn;
  HWND LowerBtn;
  HMENU MainMenu1;
  HMENU File1;
  static constexpr UINT Exit1 = kExit1Id;
  HWND Label1;
  HWND Label2;
  HWND ComboBox1;

 private:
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

  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnCommand(int id, int code);
  LRESULT OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnMeasureItem(MEASUREITEMSTRUCT& item) const;
  LRESULT OnLabelColour(HDC dc, HWND label) const;
  // Runs an entry from the message loop; an error ends it, with every handler
  // it ran nested, and shows the error box.
  template <typename Handler>
  void Guarded(Handler&& handler);
  void Layout(int dpi);

  Services services_;
  // Before the controls, which stand on its shown directory.
  MainWindowCore core_;
  TDalog1* number_dialog_ = nullptr;
  CommandRun* running_ = nullptr;
  int dpi_;
  HFONT font_ = nullptr;
  HFONT label1_font_ = nullptr;
  HWND focus_ = nullptr;
  bool shown_before_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_MAIN_WINDOW_H_
