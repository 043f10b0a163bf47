// Form1 on the system's own controls, driven with the messages a user's
// actions send, on real temporary folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/directory_search.h"
#include "support/win32_layout.h"
#include "support/win32_window_fixture.h"
#include "ui/win32/command_run.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/main_window.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix::win32_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using MainWindowWin32Test = Win32WindowTest;

// With "sub" as the only subfolder, the start shows how the two lists divide the folder: the files
// go to one, the folders to the other, and each start handler runs exactly once.
TEST_F(MainWindowWin32Test, StartsInFileModeListingTheStartDirectory) {
  Write("b.txt");
  Write("a.txt");
  MakeFolder("sub");
  Open();

  EXPECT_EQ(SendMessageW(form_->ComboBox1, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(WindowText(form_->ComboBox1), L"File");
  EXPECT_EQ(form_->Core().drive_change_runs(), 1);
  EXPECT_EQ(form_->Core().file_all_read_runs(), 1);
  EXPECT_THAT(Entries(), ElementsAre("a.txt", "b.txt"));
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), root_);
  EXPECT_THAT(DirectoryRows(), Contains("sub"));
  // The highlight is on the open directory's own row, which stands directly above its first
  // subfolder. If "sub" is row 3, the current row must be 2.
  EXPECT_EQ(SendMessageW(form_->DirectoryListBox1->Handle(), LB_GETCURSEL, 0, 0),
            RowOf(DirectoryRows(), "sub") - 1);
  EXPECT_EQ(form_->DriveComboBox1->Drive(), root_);
  EXPECT_EQ(GetFocus(), form_->PMBtn);
  EXPECT_FALSE(IsWindowVisible(dialog_->Handle()));
}

// Expected values are written in design units and scaled by the window's own DPI, so the test
// holds on any screen. At 144 DPI 285 becomes 427.5 and is expected as 428, the figure the high
// DPI tests spell out.
TEST_F(MainWindowWin32Test, OpensAtItsDesignedPlaceAndSizeWithItsCaptionsInAnyCodePage) {
  Open();
  const int dpi = WindowDpi(form_->Handle());
  EXPECT_EQ(OuterBox(form_->Handle()),
            (Box{Scaled(285, dpi), Scaled(165, dpi), Scaled(394, dpi), Scaled(276, dpi)}));
  EXPECT_EQ(WindowText(form_->Handle()), L"Tallyfix");

  struct Control {
    HWND window;
    std::wstring caption;
    Box designed;
  };
  // Boxes are left, top, width and height within the form. The two lists have no caption, so an
  // empty text is the right answer for them here.
  const std::vector<Control> controls = {
      {form_->PMBtn, L"数値加減", {152, 197, 65, 25}},
      {form_->FileListBox1->Handle(), L"", {200, 32, 177, 153}},
      {form_->DirectoryListBox1->Handle(), L"", {8, 32, 177, 153}},
      {form_->UpperBtn, L"小→大文字", {8, 197, 65, 25}},
      {form_->LowerBtn, L"大→小文字", {80, 197, 65, 25}},
      {form_->Label1, L"Tallyfix ver2.0", {234, 195, 133, 16}},
      {form_->Label2, L"© Tallyfix 開発チーム", {226, 211, 145, 12}},
  };
  for (const Control& control : controls) {
    Box scaled;
    // Each of the four numbers is scaled and rounded by itself. At 144 DPI the first button's 152,
    // 197, 65, 25 becomes 228, 296, 98, 38, so a width is not the difference of two rounded edges.
    for (const int designed : control.designed) scaled.push_back(Scaled(designed, dpi));
    EXPECT_EQ(BoxIn(control.window), scaled) << WindowText(control.window);
    EXPECT_EQ(WindowText(control.window), control.caption);
  }

  wchar_t text[32] = {};
  GetMenuStringW(form_->MainMenu1, 0, text, 32, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"ファイル(&F)");
  // The first menu is found by its position, as a popup has no command id to ask for; its item is
  // found by the id that WM_COMMAND carries when it is chosen.
  GetMenuStringW(form_->File1, TForm1::Exit1, text, 32, MF_BYCOMMAND);
  EXPECT_EQ(std::wstring(text), L"終了(&X)");
  const LONG_PTR list_style = GetWindowLongPtrW(form_->FileListBox1->Handle(), GWL_STYLE);
  EXPECT_NE(list_style & LBS_EXTENDEDSEL, 0);
  // LBS_NODATA means the list box stores no strings, so the rows' texts have to come from the
  // program's own object and not from LB_GETTEXT. LBS_EXTENDEDSEL is what makes Shift and Ctrl
  // clicks work.
  EXPECT_NE(list_style & LBS_NODATA, 0);
}

TEST_F(MainWindowWin32Test, TabWalksTheControlsInOrder) {
  Open();
  // The first button is listed again at the end, so the seventh Tab also checks that the walk
  // wraps round.
  const std::vector<HWND> order = {form_->PMBtn,
                                   form_->FileListBox1->Handle(),
                                   form_->DirectoryListBox1->Handle(),
                                   form_->DriveComboBox1->Handle(),
                                   form_->UpperBtn,
                                   form_->LowerBtn,
                                   form_->ComboBox1,
                                   form_->PMBtn};
  SetFocus(order.front());
  for (std::size_t step = 1; step < order.size(); ++step) {
    // The key is aimed at whichever control has the focus now, so every step starts where the last
    // one ended. The message is never queued: TranslateDialogKey gets it directly and must report
    // that it used it up.
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(TranslateDialogKey(form_->Handle(), tab));
    EXPECT_EQ(GetFocus(), order[step]) << "after tab " << step;
  }
}

// Each click builds on the selection the one before it left, so the order of the steps is part of
// the test.
TEST_F(MainWindowWin32Test, ClicksSelectOneShiftClicksARangeAndCtrlClicksToggleOne) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) Write(name);
  Open();
  const HWND list = form_->FileListBox1->Handle();
  ClickRow(list, 1);
  EXPECT_THAT(SelectedEntries(), ElementsAre("b.txt"));
  // The plain click on row 1 set the anchor, so Shift on row 3 selects rows 1 to 3.
  ClickRow(list, 3, MK_SHIFT);
  EXPECT_THAT(SelectedEntries(), ElementsAre("b.txt", "c.txt", "d.txt"));
  // Row 2 is already selected, so Ctrl takes it out again and leaves its neighbours alone.
  ClickRow(list, 2, MK_CONTROL);
  EXPECT_THAT(SelectedEntries(), ElementsAre("b.txt", "d.txt"));
  // A click without a modifier drops the whole earlier selection, not just the last row touched.
  ClickRow(list, 0);
  EXPECT_THAT(SelectedEntries(), ElementsAre("a.txt"));
}

// One run of a case command. The names in after are everything the folder holds afterwards,
// including the files that were not selected.
struct CaseCase {
  const char* what;
  bool upper;
  std::vector<std::string> selected;
  std::vector<std::string> after;
};

// The fixture is already a googletest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CaseCommandWin32Test : public Win32WindowTest,
                             public testing::WithParamInterface<CaseCase> {};

TEST_P(CaseCommandWin32Test, RenamesTheSelectionAndRefreshesBothLists) {
  for (const char* name : {"readme.txt", "Photo.JPG", "keep.Txt"}) Write(name);
  Open();
  for (const std::string& name : GetParam().selected) Select(name);
  const int reads_before = form_->Core().file_all_read_runs();

  Click(GetParam().upper ? form_->UpperBtn : form_->LowerBtn);

  // The names are compared as the folder stores them. Windows ignores case when it looks a file
  // up, so asking whether "README.TXT" exists would succeed without any renaming.
  EXPECT_EQ(StoredNames(root_),
            std::set<std::string>(GetParam().after.begin(), GetParam().after.end()));
  // The read handler runs twice for one command, even when nothing was selected. This counts runs
  // of the handler, not searches of the folder, which EachDisplaySearchesTheFolderOnce counts.
  EXPECT_EQ(form_->Core().file_all_read_runs(), reads_before + 2);
  EXPECT_THAT(SelectedEntries(), IsEmpty());
  // Still three rows: a rename replaces its entry and must not leave the old spelling beside the
  // new one.
  EXPECT_EQ(Entries().size(), 3u);
  EXPECT_THAT(error_box_.texts, IsEmpty());
  EXPECT_EQ(form_->RunningCommand(), nullptr);
  EXPECT_NE(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CaseCommandWin32Test,
    testing::Values(
        CaseCase{
            "Upper", true, {"readme.txt", "Photo.JPG"}, {"README.TXT", "PHOTO.JPG", "keep.Txt"}},
        CaseCase{
            "Lower", false, {"Photo.JPG", "keep.Txt"}, {"readme.txt", "photo.jpg", "keep.txt"}},
        CaseCase{"NothingSelected", true, {}, {"readme.txt", "Photo.JPG", "keep.Txt"}}),
    [](const testing::TestParamInfo<CaseCase>& case_info) {
      // googletest accepts only letters, digits and underscores in these names, and they must
      // differ from each other, which limits what can be written in the case's first field.
      return std::string(case_info.param.what);
    });

// The typed number is added to the number in each name: 01 + 10 gives photo11.jpg and 02 + 10
// gives photo12.jpg. The originals stay as they were, and the file that was not selected is not
// copied.
TEST_F(MainWindowWin32Test, RenumberCopiesTheSelectedFilesIntoTheWorkFolder) {
  Write("photo01.jpg", "one");
  Write("photo02.jpg", "two");
  Write("other9.txt", "other");
  Open();
  Select("photo01.jpg");
  Select("photo02.jpg");
  const int reads_before = form_->Core().file_all_read_runs();

  Renumber(L"10");

  EXPECT_THAT(error_box_.texts, IsEmpty());
  EXPECT_EQ(StoredNames(At("temp")), (std::set<std::string>{"photo11.jpg", "photo12.jpg"}));
  // The different contents show which original each copy came from; the names alone would not
  // reveal a swap.
  EXPECT_EQ(ReadFileBytes(At("temp\\photo11.jpg")), "one");
  EXPECT_EQ(ReadFileBytes(At("temp\\photo12.jpg")), "two");
  EXPECT_EQ(ReadFileBytes(At("photo01.jpg")), "one");
  EXPECT_THAT(DirectoryRows(), Contains("temp"));
  EXPECT_THAT(Entries(), ElementsAre("other9.txt", "photo01.jpg", "photo02.jpg"));
  EXPECT_EQ(form_->Core().file_all_read_runs(), reads_before + 2);
  EXPECT_FALSE(IsWindowVisible(dialog_->Handle()));
  EXPECT_TRUE(IsWindowEnabled(form_->Handle()));
}

TEST_F(MainWindowWin32Test, RenumberWithNothingSelectedStillOpensTheDialogAndMakesTheWorkFolder) {
  Write("a1.txt");
  Open();
  bool dialog_shown = false;
  bool owner_disabled = false;
  // These two facts hold only while the dialog is open, and Renumber returns after it has closed.
  // The posted call notes them in between, and the checks follow later.
  probe_.Post([&] {
    dialog_shown = IsWindowVisible(dialog_->Handle()) != FALSE;
    owner_disabled = IsWindowEnabled(form_->Handle()) == FALSE;
  });
  const int reads_before = form_->Core().file_all_read_runs();
  Renumber(L"");

  EXPECT_TRUE(dialog_shown);
  EXPECT_TRUE(owner_disabled);
  EXPECT_EQ(GetFileAttributesA(At("temp").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_THAT(DirectoryRows(), Contains("temp"));
  EXPECT_EQ(form_->Core().file_all_read_runs(), reads_before + 2);
}

// The entries are taken in order: a1.txt is copied as a2.txt (1 + 1), b.txt has no digits, so an
// empty text fails to convert, and c3.txt is never reached.
TEST_F(MainWindowWin32Test, RenumberStoppingOnANameWithoutDigitsShowsTheErrorAndKeepsTheLists) {
  Write("a1.txt");
  Write("b.txt");
  Write("c3.txt");
  Open();
  for (const char* name : {"a1.txt", "b.txt", "c3.txt"}) Select(name);
  const int reads_before = form_->Core().file_all_read_runs();

  Renumber(L"1");

  EXPECT_THAT(error_box_.texts, ElementsAre(L"'' は整数ではありません."));
  EXPECT_EQ(StoredNames(At("temp")), std::set<std::string>{"a2.txt"});
  // An error skips the refresh, so no read is counted. That is why the directory list does not
  // show "temp" although the folder now exists, and why the selection survives.
  EXPECT_EQ(form_->Core().file_all_read_runs(), reads_before);
  EXPECT_THAT(DirectoryRows(), Not(Contains("temp")));
  EXPECT_THAT(SelectedEntries(), ElementsAre("a1.txt", "b.txt", "c3.txt"));
}

TEST_F(MainWindowWin32Test, FolderModeListsSubdirectoriesAndFileModeFilesAgain) {
  Write("file.txt");
  MakeFolder("b-dir");
  MakeFolder("A-dir");
  MakeFolder("hidden");
  AddAttributes(At("hidden"), FILE_ATTRIBUTE_HIDDEN);
  Open();
  const int reads_before = form_->Core().file_all_read_runs();

  // The mode is changed with a key, since CB_SETCURSEL changes the item without sending the
  // notification a user's choice causes.
  SendMessageW(form_->ComboBox1, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(WindowText(form_->ComboBox1), L"Folder");
  // Folder mode lists the hidden folder too, while the directory list leaves it out, so the two
  // lists may differ about the same directory.
  EXPECT_THAT(Entries(), ElementsAre("A-dir", "b-dir", "hidden"));
  EXPECT_THAT(DirectoryRows(), Not(Contains("hidden")));

  SendMessageW(form_->ComboBox1, WM_KEYDOWN, VK_UP, 0);
  EXPECT_THAT(Entries(), ElementsAre("file.txt"));
  EXPECT_EQ(form_->Core().file_all_read_runs(), reads_before + 2);
}

TEST_F(MainWindowWin32Test, FileRowsShowTheSystemsIconsFolderRowsNone) {
  Write("notes.txt");
  Write("SETUP.EXE");
  MakeFolder("sub");
  Open();
  // The order ignores case; by character codes "SETUP.EXE" would come first. It is asserted
  // because the icon checks below go by row number.
  ASSERT_THAT(Entries(), ElementsAre("notes.txt", "SETUP.EXE"));
  EXPECT_EQ(form_->FileListBox1->RowIcon(0), EntryIcon::kFile);
  EXPECT_EQ(form_->FileListBox1->RowIcon(1), EntryIcon::kExecutable);
  EXPECT_NE(EntryIconImage(EntryIcon::kFile), nullptr);
  EXPECT_NE(EntryIconImage(EntryIcon::kExecutable), nullptr);
  EXPECT_NE(EntryIconImage(EntryIcon::kFile), EntryIconImage(EntryIcon::kExecutable));
  EXPECT_NE(FolderIconImage(FolderIcon::kClosed), nullptr);
  EXPECT_NE(DriveIconImage(platform::DriveType::kFixed), nullptr);

  SendMessageW(form_->ComboBox1, WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_THAT(Entries(), ElementsAre("sub"));
  EXPECT_EQ(form_->FileListBox1->RowIcon(0), EntryIcon::kNone);
}

// A key pressed in window as the program's message loop handles it.
void PressInLoop(HWND window, WPARAM key) {
  // The lParam carries a repeat count of 1 and the key's scan code, as a real key press does.
  MSG message{window, WM_KEYDOWN, key, MAKELPARAM(1, MapVirtualKeyW(static_cast<UINT>(key), 0)),
              0,      {}};
  // A key used up as a dialog key must not be dispatched as well, or the control would handle it a
  // second time. The top-level window is passed because such keys concern the whole form.
  if (TranslateDialogKey(GetAncestor(window, GA_ROOT), message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

TEST_F(MainWindowWin32Test, OpeningRowsMovesTheListsAndTheOwnRowDoesNothing) {
  MakeFolder("sub");
  Write("sub\\inner.txt");
  Open();
  const HWND list = form_->DirectoryListBox1->Handle();

  DoubleClickRow(list, RowOf(DirectoryRows(), "sub"));
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), At("sub"));
  EXPECT_THAT(Entries(), ElementsAre("inner.txt"));
  const int reads = form_->Core().file_all_read_runs();

  // After the first double click "sub" is the open directory, and its row is still in the list.
  // Opening it again must not cause another read.
  DoubleClickRow(list, RowOf(DirectoryRows(), "sub"));
  EXPECT_EQ(form_->Core().file_all_read_runs(), reads);

  // Enter, through the program's own loop, opens the highlighted row: the
  // level above, then "sub" again.
  SetFocus(list);
  // The row above "sub" is its parent. LB_SETCURSEL only moves the highlight and notifies nobody,
  // so the change of directory that follows comes from Enter alone.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(RowOf(DirectoryRows(), "sub") - 1), 0);
  PressInLoop(list, VK_RETURN);
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), root_);
  EXPECT_EQ(form_->Core().file_all_read_runs(), reads + 1);
  EXPECT_EQ(GetFocus(), list);
  // The list was rebuilt when the level above opened, so the row is looked up again. "sub" is now
  // a subfolder of the open directory and not the open one itself.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(RowOf(DirectoryRows(), "sub")), 0);
  PressInLoop(list, VK_RETURN);
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), At("sub"));
  EXPECT_THAT(error_box_.texts, IsEmpty());
}

// Every display searches the folder once, however many handlers list it: the
// start, a command with its two refreshes, a change of folder, of mode.
TEST_F(MainWindowWin32Test, EachDisplaySearchesTheFolderOnce) {
  using platform::DirectorySearch;
  Write("a.txt");
  Write("b.txt");
  MakeFolder("sub");
  Write("sub\\in_sub.txt");
  // Taken after the files are made and just before the window opens, so that only the program's
  // own searches count.
  std::uint64_t before = DirectorySearch::SearchesStarted();
  // Each call returns the searches since the call before and moves the mark forward: from a mark
  // of 5, a counter at 6 gives 1, and asking again at once gives 0. Every step below must
  // therefore ask exactly once.
  const auto searches = [&before] {
    const std::uint64_t now = DirectorySearch::SearchesStarted();
    return now - std::exchange(before, now);
  };
  Open();
  EXPECT_EQ(searches(), 1u) << "start";

  Select("a.txt");
  Click(form_->UpperBtn);
  EXPECT_THAT(Entries(), ElementsAre("A.TXT", "b.txt"));
  EXPECT_EQ(searches(), 1u) << "case command";

  DoubleClickRow(form_->DirectoryListBox1->Handle(), RowOf(DirectoryRows(), "sub"));
  EXPECT_THAT(Entries(), ElementsAre("in_sub.txt"));
  EXPECT_EQ(searches(), 1u) << "change of folder";

  SendMessageW(form_->ComboBox1, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(searches(), 1u) << "change of mode";
}

TEST_F(MainWindowWin32Test, OpeningARemovedDirectoryShowsTheErrorAndKeepsTheLists) {
  Write("a.txt");
  MakeFolder("gone");
  Open();
  // The folder goes without the program being told, so its row is still there to be double
  // clicked.
  RemoveDirectoryA(At("gone").c_str());

  DoubleClickRow(form_->DirectoryListBox1->Handle(), RowOf(DirectoryRows(), "gone"));

  EXPECT_THAT(error_box_.texts, ElementsAre(L"ファイルが見つかりません."));
  // The failed opening must leave everything as it was, down to the row of the folder that no
  // longer exists.
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), root_);
  EXPECT_THAT(DirectoryRows(), Contains("gone"));
  EXPECT_THAT(Entries(), ElementsAre("a.txt"));
}

TEST_F(MainWindowWin32Test, PickingAnotherDriveMovesBothListsThere) {
  MakeFolder("d1");
  MakeFolder("d2");
  Write("d1\\one.txt");
  Write("d2\\two.txt");
  // Two temporary folders stand in for drives, so the test does not depend on the drives of the
  // machine it runs on.
  Open(At("d1"), {At("d1"), At("d2")});
  const int reads_before = form_->Core().file_all_read_runs();
  const int changes_before = form_->Core().drive_change_runs();

  SendMessageW(form_->DriveComboBox1->Handle(), WM_KEYDOWN, VK_DOWN, 0);

  EXPECT_EQ(form_->DriveComboBox1->Drive(), At("d2"));
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), At("d2"));
  EXPECT_THAT(Entries(), ElementsAre("two.txt"));
  // One key press runs the drive handler twice and the read handler three times. The exact counts
  // are pinned, so an added or lost run fails here even if both lists end up right.
  EXPECT_EQ(form_->Core().drive_change_runs(), changes_before + 2);
  EXPECT_EQ(form_->Core().file_all_read_runs(), reads_before + 3);
  EXPECT_EQ(form_->DriveComboBox1->RowText(1), WideFromAnsi(At("d2")) + L" []");
}

TEST_F(MainWindowWin32Test, ASlowCommandShowsProgressAfterHalfASecondAndStopEndsIt) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Write(name);
  Open();
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Select(name);
  bool waiting_cursor = false;
  bool progress_before_delay = true;
  int entry = 0;
  // The hook runs before each entry is renamed. The first call outlasts the half second, after
  // which a.txt is still renamed; the second finds the progress window and asks for the stop, so
  // b.txt keeps its name and c.txt is never reached.
  progress_hook_.Set([&] {
    const CommandRun* run = form_->RunningCommand();
    if (entry == 0) {
      progress_before_delay = run->ProgressWindow() != nullptr;
      waiting_cursor = GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
      // Must stay longer than CommandRunPolicy::kProgressDelay, or the window would not yet be
      // there at the second entry.
      Sleep(600);
    } else if (entry == 1) {
      EXPECT_NE(run->ProgressWindow(), nullptr);
      // Posted, not sent: the click waits in the queue until the command takes its messages, as a
      // user's click would, and is not handled inside the hook.
      PostMessageW(run->ProgressWindow()->StopBtn, BM_CLICK, 0, 0);
      Sleep(40);
    }
    ++entry;
  });

  Click(form_->UpperBtn);

  EXPECT_FALSE(progress_before_delay);
  EXPECT_TRUE(waiting_cursor);
  EXPECT_EQ(StoredNames(root_), (std::set<std::string>{"A.TXT", "b.txt", "c.txt"}));
  EXPECT_EQ(entry, 2);
  EXPECT_THAT(Entries(), ElementsAre("A.TXT", "b.txt", "c.txt"));
  EXPECT_TRUE(IsWindow(form_->Handle()));
  EXPECT_NE(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
}

// 20,000 entries in the list, all selected, renumbered: the command reaches
// its first entry at once, so the progress window opens at its delay, not
// seconds later. The rows are added as a read of the folder adds them: the
// files themselves would take Wine minutes to make, and no copy is needed to
// see when the window opens.
TEST_F(MainWindowWin32Test, OnTwentyThousandSelectedTheProgressWindowOpensAtItsDelay) {
  constexpr int kEntries = 20000;
  Open();
  std::vector<std::string> names;
  for (int number = 0; number < kEntries; ++number) {
    names.push_back("p" + std::to_string(number) + ".jpg");
  }
  form_->FileListBox1->AddMany(std::move(names));
  ASSERT_EQ(form_->FileListBox1->Count(), kEntries);
  // Both ends are included, so the last row is the count less one. The first must not be greater
  // than the last, as that order would deselect the range.
  SendMessageW(form_->FileListBox1->Handle(), LB_SELITEMRANGEEX, 0, kEntries - 1);
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER started{};
  // Reads started by reference, because the time is only filled in later, when the posted call
  // below runs.
  const auto seconds_since_ok = [&] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - started.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  // Below zero means not seen yet. It makes the hook note only the first time, and it makes the
  // checks at the end fail if the hook or the window never came.
  double first_entry = -1;
  double progress_seen = -1;
  int total_seen = 0;
  progress_hook_.Set([&] {
    if (first_entry < 0) first_entry = seconds_since_ok();
    const CommandRun* run = form_->RunningCommand();
    if (progress_seen < 0 && run->ProgressWindow() != nullptr &&
        IsWindowVisible(run->ProgressWindow()->Handle())) {
      progress_seen = seconds_since_ok();
      // With FALSE the message returns the upper limit of the bar's range, which is the number of
      // entries the command set out to do.
      total_seen =
          static_cast<int>(SendMessageW(run->ProgressWindow()->Bar, PBM_GETRANGE, FALSE, 0));
      // Without the stop the hook's pause alone would keep the test busy for 20 seconds or more
      // (20,000 times 1 ms).
      PostMessageW(run->ProgressWindow()->StopBtn, BM_CLICK, 0, 0);
    }
    // An entry's copy takes about this long.
    Sleep(1);
  });
  // All of this is queued before the click on PMBtn, which does not return while the dialog is
  // open. The order matters: the text first, then the clock, then the dialog's button, so that the
  // time measured starts right at the confirmation.
  PostTyping(dialog_->NumEdit->Handle(), L"1");
  probe_.Post([&] { QueryPerformanceCounter(&started); });
  PostMessageW(dialog_->Button1, BM_CLICK, 0, 0);
  Click(form_->PMBtn);

  const double delay = std::chrono::duration<double>(CommandRunPolicy::kProgressDelay).count();
  EXPECT_GE(first_entry, 0.0);
  // The first entry has to be reached before the delay is over; preparing 20,000 entries must not
  // use it up.
  EXPECT_LT(first_entry, delay);
  EXPECT_GE(progress_seen, delay);
  // The extra second allows for a slow machine; the lower bound above is exact, since the window
  // must not open early.
  EXPECT_LT(progress_seen, delay + 1.0);
  EXPECT_EQ(total_seen, kEntries);
  EXPECT_THAT(error_box_.texts, IsEmpty());
}

TEST_F(MainWindowWin32Test, ClosingMidCommandStopsItCleanlyAndEndsTheProgram) {
  for (const char* name : {"a.txt", "b.txt"}) Write(name);
  Open();
  Select("a.txt");
  Select("b.txt");
  int entry = 0;
  progress_hook_.Set([&] {
    if (entry++ == 0) {
      // The close request arrives during the first entry, before anything is renamed. The command
      // has to end there: one call of the hook, both names unchanged and the window gone.
      PostMessageW(form_->Handle(), WM_CLOSE, 0, 0);
      Sleep(40);
    }
  });

  Click(form_->UpperBtn);

  EXPECT_EQ(entry, 1);
  EXPECT_EQ(StoredNames(root_), (std::set<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(form_->Handle(), nullptr);
  MSG quit{};
  // Besides proving that the program was told to end, this takes WM_QUIT off the thread's queue,
  // where it would end the message loop of a later test.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(MainWindowWin32Test, TheMenusExitClosesTheWindowWithNoQuestion) {
  Open();
  // Sent and not posted, so the window is already gone when the next line looks. A zero in the
  // high word marks the command as coming from a menu.
  SendMessageW(form_->Handle(), WM_COMMAND, MAKEWPARAM(TForm1::Exit1, 0), 0);
  EXPECT_EQ(form_->Handle(), nullptr);
  EXPECT_THAT(error_box_.texts, IsEmpty());
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Posts a key press to the control that has the focus at that moment. The flags share the lParam's
// high word with the scan code: KF_ALTDOWN there is the bit that says Alt is held, and such a key
// must go out as WM_SYSKEYDOWN to reach the menu.
void PostKeyDown(WPARAM key, WORD flags = 0) {
  PostMessageW(GetFocus(), flags & KF_ALTDOWN ? WM_SYSKEYDOWN : WM_KEYDOWN, key,
               MAKELPARAM(1, MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC) | flags));
}

// Presses X once the File menu shows, as the user who waits for it does. A
// key no item of the menu takes closes it, so a test that fails ends.
LRESULT CALLBACK PressXInFileMenu(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                  DWORD_PTR file_menu) {
  // WM_INITMENUPOPUP carries the menu's handle, which is compared with the one given to
  // SetWindowSubclass, so no other popup triggers the key. The posted X is then read by the menu's
  // own loop.
  if (message == WM_INITMENUPOPUP && wparam == file_menu) PostKeyDown('X');
  if (message == WM_MENUCHAR) return MAKELRESULT(0, MNC_CLOSE);
  return DefSubclassProc(window, message, wparam, lparam);
}

TEST_F(MainWindowWin32Test, AltFThenXClosesTheWindowAsTheMenusExitDoes) {
  Open();
  // Kept in a variable because the form's own handle is null once the window closes, while the
  // loop below still passes it on.
  const HWND form = form_->Handle();
  SetWindowSubclass(form, &PressXInFileMenu, 1, reinterpret_cast<DWORD_PTR>(form_->File1));
  PostKeyDown('F', KF_ALTDOWN);

  // The program's own loop.
  bool quit = false;
  MSG message;
  // PeekMessageW ends the loop when the queue is empty, where GetMessageW would wait forever if
  // the window failed to close. The menu runs its own loop inside DispatchMessageW, so X is
  // handled before that call returns.
  while (!quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    quit = message.message == WM_QUIT;
    // WM_QUIT belongs to no window and is not dispatched. Other messages are offered as dialog
    // keys first; Alt+F has to pass through to TranslateMessage, which makes the character that
    // opens the menu.
    if (quit || TranslateDialogKey(form, message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  EXPECT_EQ(form_->Handle(), nullptr);
  EXPECT_THAT(error_box_.texts, IsEmpty());
  EXPECT_TRUE(quit);
}

}  // namespace
}  // namespace tallyfix::win32_test
