// The main window end to end: real widgets, real temporary directories.
#include "ui/qt/main_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/directory_search.h"
#include "platform/drives.h"
#include "support/made_up_drives.h"
#include "support/progress_hook.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"
#include "ui/qt/command_progress_window.h"
#include "ui/qt/number_dialog.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

// An existing file is truncated first, and the temporary stream closes at the end of the
// statement, so the content is on disk before the next line of a test runs. Binary mode keeps the
// bytes as given.
void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces stand for the end-of-stream iterator. A file that cannot be opened yields an
  // empty string, not an error.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Covers files and subdirectories alike, names starting with a dot included. A directory that does
// not exist makes the iterator throw, which fails the test.
std::vector<std::string> NamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order, so the names are sorted by byte value. Capitals
  // therefore come before small letters: "F6" sorts ahead of "f1".
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps the order of the list box, unlike NamesIn, so comparing with ElementsAre also checks how
// the widget sorts.
std::vector<std::string> Entries(const TFileListBox& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Name(i));
  return names;
}

// The result follows the rows, not the order in which they were clicked.
std::vector<std::string> SelectedEntries(const TFileListBox& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Selected(i)) names.push_back(list.Name(i));
  }
  return names;
}

// Reads the rows through the model's display role, so it yields the shown text converted to UTF-8,
// not paths.
std::vector<std::string> DirectoryRows(const TDirectoryListBox& list) {
  std::vector<std::string> rows;
  const QAbstractItemModel* model = list.model();
  for (int row = 0; row < model->rowCount(); ++row) {
    rows.push_back(model->data(model->index(row, 0), Qt::DisplayRole).toString().toStdString());
  }
  return rows;
}

// Item views receive mouse events on their viewport, and visualRect gives viewport coordinates, so
// the click goes there and not to the view itself. The row has to exist and lie in the visible
// part for its centre to hit it.
void ClickRow(QListView& view, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QRect rect = view.visualRect(view.model()->index(row, 0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rect.center());
}

void ClickEntry(TFileListBox& list, const std::string& name,
                Qt::KeyboardModifiers modifiers = {}) {
  const std::vector<std::string> names = Entries(list);
  const auto found = std::find(names.begin(), names.end(), name);
  // A fatal assertion in a helper leaves only the helper. The test is marked as failed but goes on
  // with its next statement, without the click.
  ASSERT_NE(found, names.end()) << name;
  ClickRow(list, static_cast<int>(found - names.begin()), modifiers);
}

// Acts on every modal window of type Window that opens while it lives.
template <typename Window>
class OnModal {
 public:
  // A click that opens a modal window returns only once that window has closed, so the test cannot
  // act on it in sequence. The timer keeps firing in the modal window's own event loop and does
  // the work there. The object must therefore exist before the click that opens the window.
  explicit OnModal(std::function<void(Window&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
      // Ticks with no modal window, with one of another type or with one not yet shown do nothing.
      // That lets an OnModal for the dialog and one for the error box live side by side.
      if (window == nullptr || !window->isVisible()) return;
      // Counts the ticks that acted. This equals the number of windows only as long as act closes
      // the window, because a window left open would be handled and counted again on a later tick.
      ++opened_;
      act_(*window);
    });
    timer_.start(5);
  }

  int opened() const { return opened_; }

 private:
  std::function<void(Window&)> act_;
  QTimer timer_;
  int opened_ = 0;
};

// Types the number into the dialog's field and presses "OK".
std::function<void(TDalog1&)> Enter(const QString& number) {
  // The number is captured by value because the returned function runs later, from the timer,
  // after the argument of Enter may be gone.
  return [number](TDalog1& dialog) {
    // The first showing selects the field's text, so typing replaces it.
    QTest::keyClicks(dialog.focusWidget(), number);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  };
}

// A copy of what a message box showed, since the box itself has closed by the time the test checks
// it.
struct ErrorBoxSeen {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

std::function<void(QMessageBox&)> Acknowledge(std::vector<ErrorBoxSeen>& seen) {
  // Holds the vector by reference, so the vector must outlive the OnModal that runs this function.
  // The tests declare it first for that reason.
  return [&seen](QMessageBox& box) {
    // Recorded before the click, because pressing the button ends the box.
    seen.push_back({box.text(), box.windowTitle(), box.icon()});
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  };
}

class MainWindowTest : public testing::Test {
 protected:
  // The form was given a reference to the drives and a pointer to the dialog, so it has to go
  // first. Left to the reverse order of declaration, the dialog would be destroyed before the
  // form.
  void TearDown() override {
    form_.reset();
    dialog_.reset();
    drives_.reset();
  }

  // Opens the window in start, with the given folders standing for the drives.
  void Open(const fs::path& start, const std::vector<fs::path>& drive_roots) {
    std::vector<platform::Drive> drives;
    for (const auto& drive_root : drive_roots) {
      drives.push_back({drive_root.string(), platform::DriveType::kFixed, "", ""});
    }
    // Kept in the fixture because the form receives a reference to it. It must be set before the
    // form is built and stay alive as long as the form does.
    drives_ = std::make_unique<MadeUpDrives>(std::move(drives));
    // The form takes the process's current directory as its starting folder, so this has to come
    // before its construction.
    fs::current_path(start);
    form_ = std::make_unique<TForm1>(*drives_, &progress_hook_);
    dialog_ = std::make_unique<TDalog1>();
    form_->SetNumberDialog(dialog_.get());
    form_->show();
    // The clicks need a window that is really on the screen. On failure this returns from Open
    // only, and the test body still continues.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  // The temporary folder itself plays the only drive.
  void Open(const fs::path& start) { Open(start, {root_}); }

  const ScopedCurrentDirectory saved_directory_;
  // Must stay ahead of root_, whose initializer calls temp_.path(): members are initialized in the
  // order of declaration.
  const TempDir temp_;
  // As the system reports it once entered.
  const fs::path root_ = fs::canonical(temp_.path());
  std::unique_ptr<MadeUpDrives> drives_;
  // The form gets its address in Open, so the tests can set or clear the callback while the form
  // already exists.
  ProgressHook progress_hook_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TDalog1> dialog_;
};

TEST_F(MainWindowTest, StartsInFileModeListingTheStartDirectory) {
  WriteFile(root_ / "b.txt", "b");
  WriteFile(root_ / "a.txt", "a");
  fs::create_directory(root_ / "sub");
  Open(root_);

  EXPECT_EQ(form_->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form_->ComboBox1->currentText(), "File");
  // The two handler counters start from these values. Later tests mostly compare with a count
  // taken just before their action, so they do not depend on the start.
  EXPECT_EQ(TForm1Peer::DriveChangeRuns(*form_), 1);
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), 1);
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("a.txt", "b.txt"));
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), root_.string());
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Contains("sub"));
  // Other tests build on this: the Tab walk starts from this button, and a plain Return runs the
  // renumber command.
  EXPECT_EQ(form_->focusWidget(), form_->PMBtn);
  EXPECT_FALSE(dialog_->isVisible());
}

// Every display reads the folder once, however many handlers list it: the
// start, a command with its two refreshes, a change of folder, of mode.
TEST_F(MainWindowTest, EachDisplayReadsTheFolderOnce) {
  using platform::DirectorySearch;
  WriteFile(root_ / "a.txt", "a");
  WriteFile(root_ / "b.txt", "b");
  fs::create_directory(root_ / "sub");
  WriteFile(root_ / "sub" / "in_sub.txt", "s");
  // Taken before the window exists, so that the first difference covers everything the start does.
  std::uint64_t before = DirectorySearch::SearchesStarted();
  const auto sweeps = [&before] {
    // Returns the searches started since the previous call and moves the mark forward. With a mark
    // of 7 and a counter now at 8 it returns 1 and leaves the mark at 8. The counter is static and
    // also holds searches from earlier tests, so only differences mean anything.
    const std::uint64_t now = DirectorySearch::SearchesStarted();
    return now - std::exchange(before, now);
  };
  Open(root_);
  EXPECT_EQ(sweeps(), 1u) << "start";

  ClickEntry(*form_->FileListBox1, "a.txt");
  QTest::mouseClick(form_->UpperBtn, Qt::LeftButton);
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("A.TXT", "b.txt"));
  EXPECT_EQ(sweeps(), 1u) << "case command";

  // The first command's refresh has emptied the selection, so this one has nothing to rename. It
  // must read the folder again all the same and not reuse the previous result.
  QTest::mouseClick(form_->LowerBtn, Qt::LeftButton);
  EXPECT_EQ(sweeps(), 1u) << "a second command reads again";

  const std::vector<std::string> rows = DirectoryRows(*form_->DirectoryListBox1);
  const auto sub = std::find(rows.begin(), rows.end(), "sub");
  ASSERT_NE(sub, rows.end());
  // The click makes the row current, and the Return that follows opens it. The row is looked up by
  // name because the folders above the temporary directory come first in the list.
  ClickRow(*form_->DirectoryListBox1, static_cast<int>(sub - rows.begin()));
  QTest::keyClick(form_->DirectoryListBox1, Qt::Key_Return);
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("in_sub.txt"));
  EXPECT_EQ(sweeps(), 1u) << "change of folder";

  // Moves the box from "File" to "Folder", which lists the folder's subdirectories after a single
  // new search.
  QTest::keyClick(form_->ComboBox1, Qt::Key_Down);
  EXPECT_EQ(sweeps(), 1u) << "change of mode";
}

TEST_F(MainWindowTest, TabWalksTheControlsInOrderAndResizingMovesNone) {
  Open(root_);
  // The focus starts on PMBtn, so the first Tab wraps round to the file list and the seventh comes
  // back to PMBtn, which is why that button stands last here.
  const std::vector<QWidget*> order = {
      form_->FileListBox1, form_->DirectoryListBox1, form_->DriveComboBox1, form_->UpperBtn,
      form_->LowerBtn,     form_->ComboBox1,         form_->PMBtn};
  for (QWidget* next : order) {
    QTest::keyClick(form_->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form_->focusWidget(), next) << next->metaObject()->className();
  }

  std::vector<QRect> places;
  for (QWidget* control : order) places.push_back(control->geometry());
  // Both dimensions grow, so a control tied to the right or the bottom edge, or stretched by a
  // layout, would show a different rectangle below.
  form_->resize(form_->width() + 120, form_->height() + 80);
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i]->geometry(), places[i]) << order[i]->metaObject()->className();
  }
}

TEST_F(MainWindowTest, RenumberCopiesTheSelectedFilesIntoTheWorkFolder) {
  for (const char* name : {"photo01.jpg", "photo02.jpg", "photo03.jpg", "zzz.txt"}) {
    // Each file contains its own original name, which later tells from which source a copy in the
    // work folder was made.
    WriteFile(root_ / name, name);
  }
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;
  ClickEntry(list, "photo01.jpg");
  // Shift extends the selection from photo01 to photo03, and the Ctrl click then takes photo02 out
  // again. Two separate rows remain, with an unselected one between them.
  ClickEntry(list, "photo03.jpg", Qt::ShiftModifier);
  ClickEntry(list, "photo02.jpg", Qt::ControlModifier);
  ASSERT_THAT(SelectedEntries(list), ElementsAre("photo01.jpg", "photo03.jpg"));
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  // The number typed is added to the number in each name: 01 + 10 gives photo11.jpg and 03 + 10
  // gives photo13.jpg.
  OnModal<TDalog1> dialog(Enter("10"));
  QTest::mouseClick(form_->PMBtn, Qt::LeftButton);

  EXPECT_EQ(dialog.opened(), 1);
  EXPECT_THAT(NamesIn(root_ / "temp"), ElementsAre("photo11.jpg", "photo13.jpg"));
  EXPECT_EQ(ReadFile(root_ / "temp" / "photo11.jpg"), "photo01.jpg");
  EXPECT_EQ(ReadFile(root_ / "temp" / "photo13.jpg"), "photo03.jpg");
  // The sources stay in place under their old names, and the work folder "temp" is the only new
  // entry.
  EXPECT_THAT(NamesIn(root_),
              ElementsAre("photo01.jpg", "photo02.jpg", "photo03.jpg", "temp", "zzz.txt"));
  // A command that succeeds refreshes the file list twice. The exact count is checked so that a
  // lost or an additional refresh is noticed.
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 2);
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Contains("temp"));
  EXPECT_THAT(Entries(list), ElementsAre("photo01.jpg", "photo02.jpg", "photo03.jpg", "zzz.txt"));
  EXPECT_THAT(SelectedEntries(list), IsEmpty());
}

// One scenario for a case command. The names_after list is used twice: as the unordered content of
// the folder on disk and as the exact order of the rows in the list box.
struct CaseCase {
  const char* label;
  // Decides both whether the names are created as directories or as files and whether the window
  // is switched to folder mode before the clicks.
  bool folder_mode;
  bool upper;
  std::vector<std::string> names;
  // Clicked in this order: the first alone, then "+name" with Ctrl, ">name"
  // with Shift.
  std::vector<std::string> clicks;
  // In the list's order.
  std::vector<std::string> names_after;
};

// GoogleTest finds this overload through the argument's namespace. Without it, a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const CaseCase& param, std::ostream* out) { *out << param.label; }

class CaseCommandTest : public MainWindowTest,
                        public testing::WithParamInterface<CaseCase> {};

TEST_P(CaseCommandTest, RenamesTheSelectionAndRefreshesBothLists) {
  const CaseCase& param = GetParam();
  for (const auto& name : param.names) {
    if (param.folder_mode) {
      fs::create_directory(root_ / name);
    } else {
      WriteFile(root_ / name, name);
    }
  }
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;
  if (param.folder_mode) {
    // Has to precede the clicks: in file mode the list does not contain the directories to be
    // selected.
    QTest::keyClick(form_->ComboBox1, Qt::Key_Down);
    ASSERT_EQ(form_->ComboBox1->currentIndex(), 1);
  }
  for (const auto& click : param.clicks) {
    if (click[0] == '+') {
      ClickEntry(list, click.substr(1), Qt::ControlModifier);
    } else if (click[0] == '>') {
      ClickEntry(list, click.substr(1), Qt::ShiftModifier);
    } else {
      ClickEntry(list, click);
    }
  }
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  QTest::mouseClick(param.upper ? form_->UpperBtn : form_->LowerBtn, Qt::LeftButton);

  // Compared without order because NamesIn sorts by byte value and the list box does not. For the
  // first case NamesIn gives ALPHA.TXT, GAMMA.MD, beta.txt, while the list shows beta.txt in the
  // middle.
  EXPECT_THAT(NamesIn(root_), UnorderedElementsAreArray(param.names_after));
  EXPECT_EQ(Entries(list), param.names_after);
  EXPECT_THAT(SelectedEntries(list), IsEmpty());
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 2);
  const std::vector<std::string> rows = DirectoryRows(*form_->DirectoryListBox1);
  for (const auto& name : param.names_after) {
    // The directory list shows folders only. Each renamed folder must appear there exactly once,
    // under its new name, and a file must not appear at all.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), name), param.folder_mode ? 1 : 0) << name;
  }
}

// In LowerFiles, the click on B.TXT and the Shift click on D.TXT select B to D, and the Ctrl click
// drops C.TXT, so only B and D change. In LowerFolders the Shift click covers DATA and Disc1 and
// leaves "keep" out. The labels become part of the test names, so they must be unique and consist
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, CaseCommandTest,
    testing::Values(
        CaseCase{"UpperFiles", false, true, {"alpha.txt", "beta.txt", "gamma.md"},
                 {"alpha.txt", "+gamma.md"}, {"ALPHA.TXT", "beta.txt", "GAMMA.MD"}},
        CaseCase{"LowerFiles", false, false, {"A.TXT", "B.TXT", "C.TXT", "D.TXT"},
                 {"B.TXT", ">D.TXT", "+C.TXT"}, {"A.TXT", "b.txt", "C.TXT", "d.txt"}},
        CaseCase{"LowerFolders", true, false, {"DATA", "Disc1", "keep"},
                 {"DATA", ">Disc1"}, {"data", "disc1", "keep"}}),
    [](const testing::TestParamInfo<CaseCase>& param_info) { return param_info.param.label; });

TEST_F(MainWindowTest, RenumberWithNothingSelectedStillOpensTheDialog) {
  WriteFile(root_ / "a1.txt", "a");
  Open(root_);
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  OnModal<TDalog1> dialog(Enter("1"));
  // The focus starts on the renumber button, so Enter runs it.
  QTest::keyClick(form_->focusWidget(), Qt::Key_Return);

  EXPECT_EQ(dialog.opened(), 1);
  // The work folder is created even with no file to copy, and both lists are refreshed as after
  // any other successful command.
  EXPECT_TRUE(fs::is_directory(root_ / "temp"));
  EXPECT_THAT(NamesIn(root_ / "temp"), IsEmpty());
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 2);
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Contains("temp"));
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("a1.txt"));
}

TEST_F(MainWindowTest, RenumberStoppingOnANameWithoutDigitsLeavesTheListsAsTheyWere) {
  for (const char* name : {"a1.txt", "b.txt", "c3.txt"}) WriteFile(root_ / name, name);
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;
  ClickEntry(list, "a1.txt");
  // Selects all three rows, with the name that has no digits in the middle. One copy is therefore
  // made before the error, and one file is still waiting when it happens.
  ClickEntry(list, "c3.txt", Qt::ShiftModifier);
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  std::vector<ErrorBoxSeen> boxes;
  OnModal<TDalog1> dialog(Enter("1"));
  // Both helpers are needed during the same click: the first answers the number dialog, the second
  // the error box that the command raises afterwards.
  OnModal<QMessageBox> error_box(Acknowledge(boxes));
  QTest::mouseClick(form_->PMBtn, Qt::LeftButton);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'' は整数ではありません.");
  EXPECT_EQ(boxes[0].title, "Tallyfix");
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  // a1.txt was copied as a2.txt (1 + 1) before b.txt stopped the command. That copy stays, and
  // c3.txt is not reached.
  EXPECT_THAT(NamesIn(root_ / "temp"), ElementsAre("a2.txt"));
  // The error skips the refreshes. The directory list therefore does not show "temp", although it
  // is on disk, and the selection survives.
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before);
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Not(Contains("temp")));
  EXPECT_THAT(SelectedEntries(list), ElementsAre("a1.txt", "b.txt", "c3.txt"));
}

TEST_F(MainWindowTest, FolderModeListsSubdirectoriesAndFileModeFilesAgain) {
  WriteFile(root_ / "file.txt", "f");
  fs::create_directory(root_ / "sub");
  fs::create_directory(root_ / ".hidden");
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;

  QTest::keyClick(form_->ComboBox1, Qt::Key_Down);
  EXPECT_EQ(form_->ComboBox1->currentText(), "Folder");
  // Folder mode also lists directories whose names start with a dot, and the file is gone from the
  // list.
  EXPECT_THAT(Entries(list), ElementsAre(".hidden", "sub"));
  // One reading at the start and one for the change of mode. Unlike a command, a change of mode
  // refreshes only once.
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), 2);

  QTest::keyClick(form_->ComboBox1, Qt::Key_Up);
  EXPECT_EQ(form_->ComboBox1->currentText(), "File");
  EXPECT_THAT(Entries(list), ElementsAre("file.txt"));
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), 3);
}

TEST_F(MainWindowTest, OpeningARemovedDirectoryShowsTheErrorAndKeepsTheLists) {
  WriteFile(root_ / "keep.txt", "k");
  fs::create_directory(root_ / "gone");
  Open(root_);
  const std::vector<std::string> rows_before = DirectoryRows(*form_->DirectoryListBox1);
  const auto gone = std::find(rows_before.begin(), rows_before.end(), "gone");
  ASSERT_NE(gone, rows_before.end());
  // Removed behind the window's back, after the rows were read, so the list still offers a
  // directory that no longer exists.
  fs::remove(root_ / "gone");
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  std::vector<ErrorBoxSeen> boxes;
  OnModal<QMessageBox> error_box(Acknowledge(boxes));
  // The index found in rows_before is still right, because nothing has refreshed the directory
  // list since it was taken.
  ClickRow(*form_->DirectoryListBox1, static_cast<int>(gone - rows_before.begin()));
  QTest::keyClick(form_->DirectoryListBox1, Qt::Key_Return);

  // Fatal, because the next line reads boxes[0], which must not happen with an empty vector.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ファイルが見つかりません.");
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), root_.string());
  EXPECT_EQ(DirectoryRows(*form_->DirectoryListBox1), rows_before);
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("keep.txt"));
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before);
  // A failed change of folder must leave the process's current directory alone too. The paths
  // compare equal because root_ is in canonical form.
  EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(MainWindowTest, PickingAnotherDriveMovesBothListsThere) {
  const fs::path drive_a = root_ / "a";
  const fs::path drive_b = root_ / "b";
  fs::create_directories(drive_a / "work");
  fs::create_directory(drive_b);
  WriteFile(drive_a / "work" / "on_a.txt", "a");
  WriteFile(drive_b / "on_b1.txt", "b");
  WriteFile(drive_b / "on_b2.txt", "b");
  // Starts below the first drive's root, so that the move to the second drive changes both the
  // drive and the depth of the folder.
  Open(drive_a / "work", {drive_a, drive_b});
  ASSERT_EQ(form_->DriveComboBox1->Drive(), drive_a.string());
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);
  const int changes_before = TForm1Peer::DriveChangeRuns(*form_);

  QTest::keyClick(form_->DriveComboBox1, Qt::Key_Down);

  EXPECT_EQ(form_->DriveComboBox1->Drive(), drive_b.string());
  // A single pick runs the drive handler twice and the file reading three times. The numbers
  // record how the three controls set each other off, so a change in their wiring shows up here.
  EXPECT_EQ(TForm1Peer::DriveChangeRuns(*form_), changes_before + 2);
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 3);
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), drive_b.string());
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("on_b1.txt", "on_b2.txt"));
  EXPECT_EQ(fs::current_path(), drive_b);
}

TEST_F(MainWindowTest, AFailedDrivePickShowsOneErrorAndKeepsTheLists) {
  const fs::path drive_a = root_ / "a";
  const fs::path drive_b = root_ / "b";
  fs::create_directories(drive_a / "work");
  fs::create_directory(drive_b);
  WriteFile(drive_a / "work" / "on_a.txt", "a");
  Open(drive_a / "work", {drive_a, drive_b});
  // This works only because the folder is empty: fs::remove throws on a directory that still has
  // entries.
  fs::remove(drive_b);
  const int changes_before = TForm1Peer::DriveChangeRuns(*form_);

  std::vector<ErrorBoxSeen> boxes;
  OnModal<QMessageBox> error_box(Acknowledge(boxes));
  QTest::keyClick(form_->DriveComboBox1, Qt::Key_Down);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ファイルが見つかりません.");
  EXPECT_EQ(TForm1Peer::DriveChangeRuns(*form_), changes_before + 1);
  // After the failure the drive box already shows the new drive, while the directory list, the
  // file list and the current directory stay with the old one.
  EXPECT_EQ(form_->DriveComboBox1->Drive(), drive_b.string());
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), (drive_a / "work").string());
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("on_a.txt"));
  EXPECT_EQ(fs::current_path(), drive_a / "work");

  // Picking the previous drive again brings the three lists in line.
  QTest::keyClick(form_->DriveComboBox1, Qt::Key_Up);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(form_->DriveComboBox1->Drive(), drive_a.string());
  // Going back returns to the folder that was open, a/work, and not to the root of the drive, and
  // it raises no second error box.
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), (drive_a / "work").string());
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("on_a.txt"));
}

TEST_F(MainWindowTest, ACommandWhoseRefreshFailsDoesNotRebuildTheDirectoryList) {
  fs::create_directory(root_ / "work");
  WriteFile(root_ / "work" / "file.txt", "f");
  Open(root_ / "work");
  const std::vector<std::string> rows_before = DirectoryRows(*form_->DirectoryListBox1);
  // Deletes the folder that is also the process's current directory, together with its file.
  fs::remove_all(root_ / "work");
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  std::vector<ErrorBoxSeen> boxes;
  OnModal<QMessageBox> error_box(Acknowledge(boxes));
  // Nothing is selected, so the command has no entry to fail on. The error comes from the refresh
  // that follows it.
  QTest::mouseClick(form_->UpperBtn, Qt::LeftButton);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ファイルが見つかりません.");
  // Only the first of the usual two refreshes is attempted. Its failure ends the sequence before
  // the directory list is rebuilt, so both lists keep their old rows.
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 1);
  EXPECT_EQ(DirectoryRows(*form_->DirectoryListBox1), rows_before);
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("file.txt"));
}

// The shape of the application's cursor override, or none.
std::optional<Qt::CursorShape> OverrideShape() {
  const QCursor* cursor = QApplication::overrideCursor();
  if (cursor == nullptr) return std::nullopt;
  return cursor->shape();
}

// What one entry of a command found when it began.
struct EntryLook {
  qint64 elapsed_ms = 0;
  // Stays false both when no progress window exists and when one exists but is still hidden. The
  // texts below are filled in either case, as soon as a window is found.
  bool window_visible = false;
  QString caption;
  QString count;
  QString name;
  QString stop;
  std::optional<Qt::CursorShape> cursor;
};

// Makes every entry of the commands run while it lives take delay_ms (0: no
// delay) and records what each entry found, timed from construction; counts
// the progress windows shown.
class SlowEntries : public QObject {
 public:
  SlowEntries(TForm1& form, ProgressHook& hook, int delay_ms) : hook_(hook) {
    clock_.start();
    // The callback captures this object and the form by reference. It takes its look before the
    // delay, so the recorded state and time are those at the start of the entry.
    hook_.Set([this, &form, delay_ms] {
      EntryLook look;
      look.elapsed_ms = clock_.elapsed();
      look.cursor = OverrideShape();
      if (const auto* window = form.findChild<CommandProgressWindow*>()) {
        look.window_visible = window->isVisible();
        look.caption = window->CaptionLabel->text();
        look.count = window->CountLabel->text();
        look.name = window->NameLabel->text();
        look.stop = window->StopBtn->text();
      }
      looks.push_back(look);
      // Sleeps without handling events, as a slow file operation would. Timers and clicks in this
      // thread get their turn only when the command itself lets events through.
      if (delay_ms > 0) QThread::msleep(static_cast<unsigned long>(delay_ms));
    });
    // A filter on the application object sees the events of every widget, so the window can be
    // counted although it does not exist yet at this point.
    qApp->installEventFilter(this);
  }
  // Clears the callback, which points to this object, while the fixture's hook lives on. Qt drops
  // the event filter by itself when the object is destroyed.
  ~SlowEntries() override { hook_.Set({}); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<CommandProgressWindow*>(watched) != nullptr) {
      ++windows_shown;
    }
    // The event is only observed; returning true would keep it from the window.
    return false;
  }

  // Has one element for each entry that began, so its size also tells how far a command got.
  std::vector<EntryLook> looks;
  int windows_shown = 0;

 private:
  ProgressHook& hook_;
  QElapsedTimer clock_;
};

class ProgressTest : public MainWindowTest {
 protected:
  // Ten files, all selected, in list order.
  void OpenWithTenSelected() {
    for (int i = 0; i < 10; ++i) {
      names_.push_back("file0" + std::string(1, static_cast<char>('0' + i)) + ".txt");
      WriteFile(root_ / names_.back(), names_.back());
    }
    Open(root_);
    ClickEntry(*form_->FileListBox1, names_.front());
    ClickEntry(*form_->FileListBox1, names_.back(), Qt::ShiftModifier);
    // Also proves that the list order equals the order of names_, so element i of the recorded
    // looks belongs to names_[i].
    ASSERT_EQ(SelectedEntries(*form_->FileListBox1), names_);
  }

  // How many of the files, from the first on, were upper-cased; -1 when the
  // upper-cased ones are not the first ones.
  int UpperCasedPrefix() const {
    int prefix = 0;
    bool ended = false;
    for (const std::string& name : names_) {
      std::string upper = name;
      // The cast to unsigned char is required: std::toupper is undefined for negative values,
      // which a plain char can hold.
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The old name has to be gone as well, so a copy under the new name does not count as a
      // rename.
      const bool renamed = fs::exists(root_ / upper) && !fs::exists(root_ / name);
      // With only files 0 to 2 renamed the result is 3. With 0 and 2 renamed but not 1, the run
      // ends at 1 and the rename found at 2 gives -1.
      if (renamed && ended) return -1;
      if (renamed) ++prefix;
      ended = ended || !renamed;
    }
    return prefix;
  }

  // The end state shared by commands that finish and commands that are stopped. It compares the
  // list with everything in the folder, so it suits only tests that leave no subdirectory there.
  void ExpectRefreshedAfterwards(int reads_before) {
    EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 2);
    std::vector<std::string> on_disk = NamesIn(root_);
    std::vector<std::string> listed = Entries(*form_->FileListBox1);
    // Sorted by byte value to match NamesIn, since the list box has an order of its own.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, on_disk);
    EXPECT_THAT(SelectedEntries(*form_->FileListBox1), IsEmpty());
    // The progress window must have been destroyed by now, not merely hidden.
    EXPECT_EQ(form_->findChild<CommandProgressWindow*>(), nullptr);
    EXPECT_EQ(OverrideShape(), std::nullopt);
  }

  std::vector<std::string> names_;
};

TEST_F(ProgressTest, ASlowCommandShowsItsProgressWindowAfterHalfASecondAndNotBefore) {
  OpenWithTenSelected();
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);
  std::vector<std::optional<Qt::CursorShape>> cursors_in_refreshes;
  // The file list's model announces a reset at each refresh, which gives a moment to look at the
  // cursor after the entries are done and before the command returns.
  QObject::connect(form_->FileListBox1->model(), &QAbstractItemModel::modelAboutToBeReset,
                   [&] { cursors_in_refreshes.push_back(OverrideShape()); });
  // Ten entries of 100 ms take about a second, so the half-second mark falls around the middle and
  // there are entries on both sides of it.
  constexpr int kDelayMs = 100;
  SlowEntries slow(*form_, progress_hook_, kDelayMs);

  QTest::mouseClick(form_->UpperBtn, Qt::LeftButton);

  ASSERT_EQ(slow.looks.size(), 10u);
  EXPECT_EQ(slow.windows_shown, 1);
  int seen_visible = 0;
  for (std::size_t i = 0; i < slow.looks.size(); ++i) {
    const EntryLook& look = slow.looks[i];
    SCOPED_TRACE(testing::Message() << "entry " << i << " at " << look.elapsed_ms << " ms");
    EXPECT_EQ(look.cursor, Qt::WaitCursor);
    if (look.window_visible) {
      ++seen_visible;
      EXPECT_GE(look.elapsed_ms, 500);
      // The window shows the entry handled just before this one.
      EXPECT_EQ(look.caption, "処理中…");
      // If entry 5 is the first to find the window, it must read "5 / 10" and name file04.txt, the
      // entry with index 4.
      EXPECT_EQ(look.count, QStringLiteral("%1 / 10").arg(i));
      EXPECT_EQ(look.name, QString::fromStdString(names_[i - 1]));
      EXPECT_EQ(look.stop, "中止");
    } else {
      // Allows two further delays beyond the half second, so an entry may still find no window up
      // to 700 ms. This absorbs the coarse steps in which the command can react.
      EXPECT_LT(look.elapsed_ms, 500 + 2 * kDelayMs);
    }
  }
  EXPECT_GT(seen_visible, 0);
  EXPECT_EQ(UpperCasedPrefix(), 10);
  EXPECT_THAT(cursors_in_refreshes, testing::Each(Qt::WaitCursor));
  // Needed beside the check above it, because Each also accepts an empty container.
  EXPECT_FALSE(cursors_in_refreshes.empty());
  ExpectRefreshedAfterwards(reads_before);
}

TEST_F(ProgressTest, AQuickCommandShowsNoProgressWindow) {
  OpenWithTenSelected();
  SlowEntries quick(*form_, progress_hook_, 0);

  OnModal<TDalog1> dialog(Enter("1"));
  QTest::mouseClick(form_->PMBtn, Qt::LeftButton);

  EXPECT_EQ(quick.looks.size(), 10u);
  EXPECT_EQ(quick.windows_shown, 0);
  // Ten copies from ten sources also show that no two of the new names collided.
  EXPECT_EQ(NamesIn(root_ / "temp").size(), 10u);
  EXPECT_EQ(OverrideShape(), std::nullopt);
}

TEST_F(ProgressTest, StopEndsTheCommandBeforeTheNextEntryAndRefreshesBothLists) {
  OpenWithTenSelected();
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);
  SlowEntries slow(*form_, progress_hook_, 100);
  int stop_clicks = 0;
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    auto* window = form_->findChild<CommandProgressWindow*>();
    // Waits until the window is really visible and clicks once only, since the timer may fire
    // again before the command has ended.
    if (window == nullptr || !window->isVisible() || stop_clicks > 0) return;
    ++stop_clicks;
    QTest::mouseClick(window->StopBtn, Qt::LeftButton);
  });
  stopper.start(5);

  QTest::mouseClick(form_->UpperBtn, Qt::LeftButton);

  EXPECT_EQ(stop_clicks, 1);
  const int done = UpperCasedPrefix();
  EXPECT_GE(done, 1);
  EXPECT_LT(done, 10);
  // Not one entry began after the stop.
  EXPECT_EQ(slow.looks.size(), static_cast<std::size_t>(done) + 1);
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Not(Contains("temp")));
  ExpectRefreshedAfterwards(reads_before);
}

TEST_F(ProgressTest, WhileACommandRunsTheMainWindowTakesNoInput) {
  OpenWithTenSelected();
  SlowEntries slow(*form_, progress_hook_, 100);
  int clicks_tried = 0;
  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    // The first look proves that the command is under way; input sent earlier would reach an idle
    // window.
    if (slow.looks.empty() || clicks_tried > 0) return;
    ++clicks_tried;
    QTest::mouseClick(form_->LowerBtn, Qt::LeftButton);
    QTest::keyClick(form_->ComboBox1, Qt::Key_Down);
  });
  clicker.start(5);

  QTest::mouseClick(form_->UpperBtn, Qt::LeftButton);
  // Gives input that was merely held back during the command a chance to arrive, so that the
  // checks below would notice it.
  QTest::qWait(20);

  EXPECT_EQ(clicks_tried, 1);
  // One command ran, to its end, and nothing came in behind it.
  EXPECT_EQ(slow.looks.size(), 10u);
  EXPECT_EQ(UpperCasedPrefix(), 10);
  // The Down key, had it been accepted, would have switched the box to folder mode, index 1.
  EXPECT_EQ(form_->ComboBox1->currentIndex(), 0);
}

TEST_F(ProgressTest, TheWaitCursorIsRestoredWhenACommandStopsWithAnError) {
  for (const char* name : {"a1.txt", "b.txt", "c3.txt"}) WriteFile(root_ / name, name);
  Open(root_);
  ClickEntry(*form_->FileListBox1, "a1.txt");
  ClickEntry(*form_->FileListBox1, "c3.txt", Qt::ShiftModifier);
  SlowEntries slow(*form_, progress_hook_, 0);

  std::vector<ErrorBoxSeen> boxes;
  std::vector<std::optional<Qt::CursorShape>> cursors_under_box;
  OnModal<TDalog1> dialog(Enter("1"));
  OnModal<QMessageBox> error_box([&](QMessageBox& box) {
    // Recorded while the box is open, to show that the wait cursor is already gone when the user
    // has to answer and not just after the command.
    cursors_under_box.push_back(OverrideShape());
    Acknowledge(boxes)(box);
  });
  QTest::mouseClick(form_->PMBtn, Qt::LeftButton);

  ASSERT_EQ(boxes.size(), 1u);
  // One look for a1.txt and one for b.txt, where the command fails. The third entry does not
  // begin.
  ASSERT_EQ(slow.looks.size(), 2u);
  EXPECT_EQ(slow.looks[0].cursor, Qt::WaitCursor);
  EXPECT_EQ(slow.looks[1].cursor, Qt::WaitCursor);
  EXPECT_THAT(cursors_under_box, ElementsAre(std::nullopt));
  EXPECT_EQ(OverrideShape(), std::nullopt);
  EXPECT_THAT(NamesIn(root_ / "temp"), ElementsAre("a2.txt"));
}

TEST_F(MainWindowTest, AFragmentedSelectionIsReadAsSelected) {
  for (const char* name : {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7"}) {
    WriteFile(root_ / name, "x");
  }
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;
  // Selects rows 0, 2, 4 and 6 one by one, and row 4 is then taken out again. What remains is rows
  // 0, 2 and 6, which are not adjacent, so exactly F0, F2 and F6 must come out renamed.
  for (int i = 0; i < 8; i += 2) SetSelected(list, i, true);
  SetSelected(list, 4, false);

  QTest::mouseClick(form_->UpperBtn, Qt::LeftButton);

  EXPECT_THAT(NamesIn(root_), ElementsAre("F0", "F2", "F6", "f1", "f3", "f4", "f5", "f7"));
}

// Whether the C library has the generated Shift-JIS locale.
bool HasShiftJisLocale() {
  // newlocale returns null when the system lacks the locale, and it leaves the locale of the
  // running process untouched.
  locale_t locale = newlocale(LC_ALL_MASK, "ja_JP.SJIS", nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

// The display texts of a view's rows, in UTF-8.
std::vector<std::string> ShownRows(const QAbstractItemModel& model) {
  std::vector<std::string> rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    rows.push_back(model.data(model.index(row, 0), Qt::DisplayRole).toString().toStdString());
  }
  return rows;
}

TEST_F(MainWindowTest, ShiftJisNamesShowAndSortAsTheLocaleReadsThem) {
  if (!HasShiftJisLocale()) {
    GTEST_SKIP() << "the locale ja_JP.SJIS is missing (scripts/install-deps generates it as root)";
  }
  // 写真, Ａ (full width) and 資料 in Shift-JIS bytes.
  const std::string photo = "\x8e\xca\x90\x5e.jpg";
  const std::string full_width_a = "\x82\x60.txt";
  const std::string papers = "\x8e\x91\x97\xbf";
  // A program started afresh in that locale, reporting by its exit code.
  const auto run_in_shift_jis = [&] {
    // The last name contains the byte 0xff, which is not valid in Shift-JIS, so the display has to
    // cope with a name it cannot convert.
    for (const std::string& name : {photo, full_width_a, std::string("z.txt"),
                                    std::string("bad\xff.txt")}) {
      WriteFile(root_ / name, "");
    }
    fs::create_directory(root_ / papers);
    // The third field is the drive's label, which the drive box shows in brackets after the path.
    // The window is built by hand here because Open leaves the label empty.
    drives_ = std::make_unique<MadeUpDrives>(
        std::vector<platform::Drive>{{root_.string(), platform::DriveType::kFixed, photo, ""}});
    fs::current_path(root_);
    form_ = std::make_unique<TForm1>(*drives_);
    form_->show();
    // This runs in the child process, where only the exit code reaches the test. Code 2 sets a
    // window that did not appear apart from wrong texts, which give 1.
    if (!QTest::qWaitForWindowExposed(form_.get())) std::_Exit(2);

    bool as_expected = true;
    // Prints a mismatch and carries on, so that one run reports all the differences. The messages
    // go to stderr because a failed expectation in the child would not change its exit code.
    const auto expect = [&as_expected](const char* what, const std::vector<std::string>& actual,
                                       const std::vector<std::string>& expected) {
      if (actual == expected) return;
      as_expected = false;
      std::fprintf(stderr, "%s:", what);
      for (const std::string& text : actual) std::fprintf(stderr, " [%s]", text.c_str());
      std::fprintf(stderr, "\n");
    };
    // The order is the locale's and not that of the bytes: the full-width name begins with 0x82
    // and would otherwise come after "bad". The invalid byte is shown as U+FFFD.
    expect("entries", ShownRows(*form_->FileListBox1->model()),
           {"Ａ.txt", "bad\uFFFD.txt", "z.txt", "写真.jpg"});
    // The list must still hold the original bytes, the invalid one included, whatever the display
    // made of them.
    expect("entry bytes", Entries(*form_->FileListBox1),
           {full_width_a, "bad\xff.txt", "z.txt", photo});
    const std::vector<std::string> rows = ShownRows(*form_->DirectoryListBox1->model());
    // Only the last row is compared, since the rows above it depend on where the temporary
    // directory lies.
    expect("directory rows", {rows.back()}, {"資料"});
    expect("drive rows", {form_->DriveComboBox1->itemText(0).toStdString()},
           {root_.string() + " [写真.jpg]"});
    // Ends the child at once, without running destructors or returning into the test.
    std::_Exit(as_expected ? 0 : 1);
  };
  const char* saved = std::getenv("LC_ALL");
  // Copied now, because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved_value = saved != nullptr ? saved : "";
  // Set before the child starts, so that it finds the locale in its environment from its very
  // beginning. LC_ALL takes precedence over the other locale variables.
  setenv("LC_ALL", "ja_JP.SJIS", 1);
  // In this style GoogleTest starts the test program anew for the child instead of only forking. A
  // plain fork would inherit a Qt and a C library already set up for the parent's locale.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_in_shift_jis(), testing::ExitedWithCode(0), "");
  // A variable that was not set is removed again and not left behind as an empty one, so later
  // tests find the environment as it was.
  if (saved != nullptr) {
    setenv("LC_ALL", saved_value.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace tallyfix
