/*
 * Checks the file list from reading a directory to selecting entries: which files it lists, their
 * order and icons, when it reads, and how clicks, scroll bars and the wait cursor behave. Most
 * tests write files into a temporary folder, bring the list up through ShowAt() and read the
 * result back with Names() or SelectedRows(). The list reads nothing until it is first shown, so
 * showing comes before any check of what was read. Reading also moves the process's current
 * directory and may change the application's override cursor; the fixture puts both back.
 */
#include "ui/qt/file_list_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "engine/current_directory.h"
#include "engine/errors.h"
#include "engine/shown_directory.h"
#include "platform/drives.h"
#include "support/made_up_drives.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"

namespace tallyfix {
namespace {

std::vector<std::string> Names(const TFileListBox& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Name(i));
  return names;
}

std::vector<int> SelectedRows(const TFileListBox& list) {
  std::vector<int> rows;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Selected(i)) rows.push_back(i);
  }
  return rows;
}

// The override cursor's shape at each model reset, or -1 for none.
class ResetWatcher {
 public:
  // Each refill resets the model once, so the length of shapes counts the refills since the
  // watcher was made, and an empty vector means that nothing was read.
  explicit ResetWatcher(const TFileListBox& list) {
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, [this] {
      const QCursor* cursor = QApplication::overrideCursor();
      shapes.push_back(cursor != nullptr ? cursor->shape() : -1);
    });
  }
  std::vector<int> shapes;
};

class FileListBoxTest : public testing::Test {
 protected:
  // Override cursors form a stack shared by the whole application. A test that stops early at a
  // failed ASSERT would otherwise hand its cursor on to the next test.
  void TearDown() override {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  }

  // Shows the list at the size of the main window's entry list, reading path.
  void ShowAt(TFileListBox& list, const std::string& path) {
    list.resize(177, 153);
    // The directory is only noted here; show() does the first reading.
    list.SetDirectory(path);
    list.show();
    ASSERT_EQ(list.Directory(), path);
  }

  // Makes the files f0, f1 and so on, all empty, so that count alone decides how far the positions
  // run: 101 files reach position 100.
  void WriteFiles(const std::string& folder, int count) {
    dir_.MakeDir(folder);
    for (int i = 0; i < count; ++i) dir_.Write(folder + "/f" + std::to_string(i), "");
  }

  const ScopedCurrentDirectory saved_directory_;
  TempDir dir_;
  // Built in the fixture's constructor, before the test body enters a directory. A test that needs
  // other drives or another starting point makes its own.
  ShownDirectory shown_{platform::SystemDrives()};
};

TEST_F(FileListBoxTest, ListsOrdinaryFilesSortedWithTheirIcons) {
  for (const char* name :
       {"file9", "B", "abc", "file10", "ABC", "a", "SETUP.EXE", "Abd", ".hidden"}) {
    dir_.Write(name, "");
  }
  dir_.MakeDir("folder");
  // A named pipe is neither a directory nor an ordinary file, and must be left out like the folder
  // and the hidden file.
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  TFileListBox list(shown_);
  ShowAt(list, dir_.path());
  // Order ignores case first, and names equal but for case go by their bytes, so "ABC" precedes
  // "abc". Digits compare as text, which puts "file10" before "file9".
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "ABC", "abc", "Abd", "B", "file10", "file9",
                                                   "SETUP.EXE"}));
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_TRUE(HasIcon(list, i)) << list.Name(i);
    // The upper-case extension counts as executable too.
    EXPECT_EQ(HasExecutableIcon(list, i), list.Name(i) == "SETUP.EXE") << list.Name(i);
  }
}

TEST_F(FileListBoxTest, ANameAddedToAReadListHasNoIconWhileTheReadOnesKeepTheirs) {
  for (const char* name : {"b.txt", "d.exe"}) dir_.Write(name, "");
  TFileListBox list(shown_);
  ShowAt(list, dir_.path());
  // The added name lands between the two that were read. "d.exe" moves from row 1 to row 2 and its
  // icon moves with it, while "c.exe" gets none despite its extension.
  list.Add("c.exe");
  ASSERT_EQ(Names(list), (std::vector<std::string>{"b.txt", "c.exe", "d.exe"}));
  EXPECT_TRUE(HasIcon(list, 0));
  EXPECT_FALSE(HasExecutableIcon(list, 0));
  EXPECT_FALSE(HasIcon(list, 1));
  EXPECT_TRUE(HasExecutableIcon(list, 2));
}

TEST_F(FileListBoxTest, AddedNamesTakeTheirSortedPlaceWithoutIcons) {
  TFileListBox list(shown_);
  list.AddMany({"file9", "Zeta", "beta"});
  // "BETA" is added after "beta" yet sorts before it, so ties are settled by the bytes and not by
  // the order of adding.
  for (const char* name : {"file10", "Alpha", "BETA"}) list.Add(name);
  list.AddMany({"gamma"});
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "BETA", "beta", "file10", "file9",
                                                   "gamma", "Zeta"}));
  for (int i = 0; i < list.Count(); ++i) EXPECT_FALSE(HasIcon(list, i)) << list.Name(i);
}

TEST_F(FileListBoxTest, NamesStayRawBytesAndShowWithReplacementCharacters) {
  const std::string name = "bad\xff\xfe.txt";
  dir_.Write(name, "");
  TFileListBox list(shown_);
  ShowAt(list, dir_.path());
  // Name() must return the exact bytes of the file's name; the model's text, checked next, shows
  // one U+FFFD for each of the two bad bytes.
  ASSERT_EQ(Names(list), std::vector<std::string>{name});
  EXPECT_EQ(list.model()->index(0, 0).data().toString(), QString::fromUtf8("bad\uFFFD\uFFFD.txt"));
}

TEST_F(FileListBoxTest, ClickShiftClickAndCtrlClickSelect) {
  for (const char* name : {"a", "b", "c", "d"}) dir_.Write(name, "");
  TFileListBox list(shown_);
  ShowAt(list, dir_.path());
  const auto click = [&list](int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                      list.visualRect(list.model()->index(row, 0)).center());
  };
  click(1, Qt::NoModifier);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1}));
  // Shift selects from the last plain click, row 1, to row 3; Ctrl then takes row 2 out and leaves
  // the others.
  click(3, Qt::ShiftModifier);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 2, 3}));
  click(2, Qt::ControlModifier);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 3}));
  click(0, Qt::NoModifier);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{0}));
}

// The selection as the view's selection model holds it, row by row.
std::vector<int> ModelSelectedRows(const TFileListBox& list) {
  // Asks Qt's selection model directly, as the measure for what Selected() reports.
  std::vector<int> rows;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.selectionModel()->isSelected(list.model()->index(i, 0))) rows.push_back(i);
  }
  return rows;
}

TEST_F(FileListBoxTest, SelectedFollowsEveryKindOfSelectionChange) {
  TFileListBox list(shown_);
  list.AddMany({"a", "b", "c", "d", "e", "f", "g", "h"});
  // Eight rows of 16 pixels take 128, so each row that is clicked lies inside the viewport.
  list.resize(177, 153);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  const auto click = [&list](int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                      list.visualRect(list.model()->index(row, 0)).center());
  };
  // The steps build on one another and their order matters: after the first three, rows 1, 2, 4
  // and 5 are selected. Row 8 exists only once "bb" has made nine entries, and the last step adds
  // an empty batch.
  const std::vector<std::function<void()>> steps = {
      [&] { click(1, {}); },
      [&] { click(5, Qt::ShiftModifier); },
      [&] { click(3, Qt::ControlModifier); },
      [&] { click(7, Qt::ControlModifier); },
      [&] { SetSelected(list, 0, true); },
      [&] { SetSelected(list, 2, false); },
      [&] { list.selectAll(); },
      [&] { click(6, Qt::ControlModifier); },
      [&] { list.Add("bb"); },
      [&] { click(4, Qt::ShiftModifier); },
      [&] { list.clearSelection(); },
      [&] { SetSelected(list, 8, true); },
      [&] { list.AddMany({}); },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i]();
    // No fixed rows are expected here; after each step the list's own answer has to agree with the
    // selection model.
    EXPECT_EQ(SelectedRows(list), ModelSelectedRows(list)) << "after step " << i;
  }
  list.Clear();
  EXPECT_TRUE(SelectedRows(list).empty());
}

TEST_F(FileListBoxTest, RowsAreSixteenPixelsHigh) {
  for (const char* name : {"a", "b"}) dir_.Write(name, "");
  TFileListBox list(shown_);
  ShowAt(list, dir_.path());
  for (int row = 0; row < 2; ++row) {
    const QRect rect = list.visualRect(list.model()->index(row, 0));
    EXPECT_EQ(rect.height(), 16);
    EXPECT_EQ(rect.top(), 16 * row);
  }
}

TEST_F(FileListBoxTest, EveryRefillLeavesNothingSelected) {
  for (const char* name : {"a", "b", "c"}) dir_.Write(name, "");
  TFileListBox list(shown_);
  ShowAt(list, dir_.path());
  SetSelected(list, 0, true);
  SetSelected(list, 2, true);
  ASSERT_EQ(SelectedRows(list), (std::vector<int>{0, 2}));
  // The files are the same, yet a new reading drops the selection instead of carrying it over by
  // name or row.
  list.ReadDirectory();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(SelectedRows(list).empty());

  // Row 1 is selected before the refill, so "y", which takes that row, would show a selection kept
  // by row number.
  SetSelected(list, 1, true);
  list.Clear();
  list.AddMany({"x", "y"});
  EXPECT_TRUE(SelectedRows(list).empty());
}

TEST_F(FileListBoxTest, ReadingWaitsUntilTheListIsFirstShown) {
  dir_.Write("a", "");
  TFileListBox list(shown_);
  list.SetDirectory(dir_.path());
  // Even an explicit request reads nothing before the first show, which then does the reading.
  list.ReadDirectory();
  EXPECT_EQ(list.Count(), 0);
  list.show();
  EXPECT_EQ(Names(list), std::vector<std::string>{"a"});
}

TEST_F(FileListBoxTest, RemovedDirectoryRaisesNotFoundAndKeepsTheEntries) {
  WriteFiles("gone", 2);
  TFileListBox list(shown_);
  ShowAt(list, dir_ / "gone");
  // Reading has moved the process into "gone", so it steps out before the folder is removed.
  EnterDirectory(dir_.path());
  std::filesystem::remove_all(dir_ / "gone");
  try {
    list.ReadDirectory();
    ADD_FAILURE() << "no error";
  } catch (const InOutError& error) {
    EXPECT_EQ(error.code(), 2);
    EXPECT_STREQ(error.what(), "ファイルが見つかりません");
  }
  // A failed reading keeps the earlier entries and leaves no wait cursor behind.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"f0", "f1"}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FileListBoxTest, SetDirectoryReadsOnlyWhenTheDirectoryChanges) {
  WriteFiles("one", 1);
  WriteFiles("two", 2);
  TFileListBox list(shown_);
  ShowAt(list, dir_ / "one");
  // Made after ShowAt(), so the first reading is not counted.
  ResetWatcher resets(list);

  // Moves the process but not the list. Setting the directory the list already has is then no
  // change: there is no refill, and the process is not moved back.
  EnterDirectory(dir_.path());
  list.SetDirectory(dir_ / "one");
  EXPECT_TRUE(resets.shapes.empty());
  EXPECT_EQ(CurrentDirectory(), dir_.path());

  list.SetDirectory(dir_ / "two");
  EXPECT_EQ(resets.shapes.size(), 1u);
  EXPECT_EQ(list.Directory(), dir_ / "two");
  EXPECT_EQ(CurrentDirectory(), dir_ / "two");
  EXPECT_EQ(list.Count(), 2);

  // A failed change leaves the list on its former directory with its entries.
  EXPECT_THROW(list.SetDirectory(dir_ / "missing"), InOutError);
  EXPECT_EQ(list.Directory(), dir_ / "two");
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(FileListBoxTest, SetDriveMovesToTheDrivesCurrentDirectory) {
  WriteFiles("usb/photos", 3);
  WriteFiles("home", 1);
  const MadeUpDrives drives({{"/", platform::DriveType::kFixed, "", ""},
                             {dir_ / "usb", platform::DriveType::kRemovable, "", ""}});
  // Entered before the ShownDirectory is made, so that "usb/photos" becomes the current directory
  // of the "usb" drive.
  EnterDirectory(dir_ / "usb/photos");
  ShownDirectory shown(drives);
  TFileListBox list(shown);
  ShowAt(list, dir_ / "home");
  ResetWatcher resets(list);

  // "home" lies on the "/" drive, so the list is already there and nothing is read. The same holds
  // for the second SetDrive() to "usb", which leaves one refill in all.
  list.SetDrive("/");
  EXPECT_TRUE(resets.shapes.empty());
  list.SetDrive(dir_ / "usb");
  EXPECT_EQ(list.Directory(), dir_ / "usb/photos");
  EXPECT_EQ(list.Count(), 3);
  list.SetDrive(dir_ / "usb");
  EXPECT_EQ(resets.shapes.size(), 1u);
}

TEST_F(FileListBoxTest, WaitCursorOnceAnEntryReachesPosition100) {
  WriteFiles("hundred", 100);
  WriteFiles("more", 101);
  TFileListBox list(shown_);
  ShowAt(list, dir_ / "hundred");
  ResetWatcher resets(list);
  // An override that is already in place: the reading has to put its wait cursor on top and
  // afterwards remove that one alone.
  QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));

  list.ReadDirectory();
  list.SetDirectory(dir_ / "more");
  // A hundred files end at position 99 and keep the cross; the 101st has position 100 and turns
  // the cursor, which is still turned when the model resets.
  EXPECT_EQ(resets.shapes, (std::vector<int>{Qt::CrossCursor, Qt::WaitCursor}));
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct ClickCase {
  const char* label;
  // Each click: a row and its modifier keys.
  std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
  // The rows selected after the last click, in ascending order.
  std::vector<int> selected;
};

void PrintTo(const ClickCase& param, std::ostream* out) { *out << param.label; }

// The base fixture is a plain Test, so the parameter comes in through WithParamInterface.
class ClickSelectionTest : public FileListBoxTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(ClickSelectionTest, SelectsAsTheClicksSay) {
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) dir_.Write(name, "");
  TFileListBox list(shown_);
  ShowAt(list, dir_.path());
  // Take plain 1, Shift 3, Ctrl 2, Shift 4: the selection goes {1}, {1, 2, 3}, {1, 3}, {2, 3, 4}.
  // The Ctrl click deselects row 2 but still makes it the anchor, and the Shift click replaces
  // what was selected.
  for (const auto& [row, modifiers] : GetParam().clicks) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                      list.visualRect(list.model()->index(row, 0)).center());
  }
  EXPECT_EQ(SelectedRows(list), GetParam().selected);
}

constexpr Qt::KeyboardModifiers kPlain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
// Adds the range from the anchor and keeps the rest: with 4 and 5 selected and a Ctrl click on 1,
// Ctrl+Shift on 0 gives {0, 1, 4, 5}.
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The anchor is the entry of the last click without Shift.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickSelectionTest,
    testing::Values(
        ClickCase{"ShiftAfterCtrlSelectsOnlyTheRangeFromTheAnchor",
                  {{1, kPlain}, {3, kCtrl}, {5, kShift}}, {3, 4, 5}},
        ClickCase{"ShiftUpwardsFromACtrlAnchor", {{5, kPlain}, {2, kCtrl}, {0, kShift}}, {0, 1, 2}},
        ClickCase{"ShiftAgainMovesTheRangeEndOnly",
                  {{2, kPlain}, {4, kShift}, {0, kShift}}, {0, 1, 2}},
        ClickCase{"ShiftAfterCtrlDeselectKeepsTheAnchor",
                  {{1, kPlain}, {3, kShift}, {2, kCtrl}, {4, kShift}}, {2, 3, 4}},
        ClickCase{"CtrlShiftAddsTheRange",
                  {{1, kPlain}, {3, kCtrl}, {5, kCtrlShift}}, {1, 3, 4, 5}},
        ClickCase{"CtrlShiftKeepsEarlierRanges",
                  {{4, kPlain}, {5, kShift}, {1, kCtrl}, {0, kCtrlShift}}, {0, 1, 4, 5}},
        ClickCase{"PlainClickAfterRangesSelectsOne",
                  {{1, kPlain}, {3, kCtrlShift}, {5, kPlain}}, {5}}),
    [](const testing::TestParamInfo<ClickCase>& param_info) { return param_info.param.label; });

TEST_F(FileListBoxTest, ShortNamesInALongListNeedNoHorizontalScrollBar) {
  WriteFiles("few", 3);
  WriteFiles("many", 200);
  TFileListBox list(shown_);
  ShowAt(list, dir_ / "few");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  // 200 rows of 16 pixels need the vertical bar and 3 do not. Going back and forth checks that the
  // width the bar takes up does not bring in a horizontal one.
  for (const std::string folder : {"many", "few", "many"}) {
    SCOPED_TRACE(folder);
    list.SetDirectory(dir_ / folder);
    // Lets pending layout and scroll bar updates run before the bars are checked.
    QApplication::processEvents();
    EXPECT_EQ(list.verticalScrollBar()->isVisible(), folder == "many");
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll sideways, by keys or wheel either, and not
    // just that the bar is hidden.
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
  }
}

// As the platform's list box: a name wider than the list is cut at its edge.
TEST_F(FileListBoxTest, ANameWiderThanTheListIsCutAtItsEdge) {
  dir_.MakeDir("wide");
  dir_.Write("wide/" + std::string(120, 'w') + ".txt", "");
  TFileListBox list(shown_);
  ShowAt(list, dir_ / "wide");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QApplication::processEvents();
  EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
  // The row is exactly as wide as the viewport, whatever the length of its name.
  EXPECT_EQ(list.visualRect(list.model()->index(0, 0)).width(), list.viewport()->width());
}

}  // namespace
}  // namespace tallyfix
