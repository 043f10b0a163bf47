/*
 * Drives the drive selector and the directory list with key presses, mouse clicks and direct
 * calls, then checks their rows, their change callbacks and the process's current directory. Both
 * widgets are built on a ShownDirectory, which the fixtures create after entering the starting
 * directory, because it starts from where the process stands. One derived fixture replaces the
 * system's drives with two temporary folders, and another opens a list three folders below the
 * temporary base. Widgets are destroyed before the ShownDirectory they were given, and that before
 * its drives.
 */
#include "ui/qt/directory_list_box.h"
#include "ui/qt/drive_combo_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/shown_directory.h"
#include "platform/drives.h"
#include "platform/process_directory.h"
#include "support/made_up_drives.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"
#include "ui/core/directory_rows.h"

namespace tallyfix {
namespace {

using platform::Drive;
using platform::DriveType;
using ::testing::ElementsAre;

// A real temporary folder; the process's current directory and the default
// locale are put back afterwards.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_locale_ = QLocale();
    QLocale::setDefault(QLocale::c());
    // Canonical, because the tests compare paths built from base_ with the directory the process
    // reports, and a symbolic link in the temporary path would make the two differ.
    base_ = std::filesystem::canonical(temp_.path()).string();
  }
  void TearDown() override { QLocale::setDefault(saved_locale_); }

  void MakeDirectories(const std::vector<std::string>& relative_paths) {
    for (const std::string& path : relative_paths) {
      std::filesystem::create_directories(base_ + "/" + path);
    }
  }
  // A failed ASSERT in a helper returns from the helper alone; the failure is recorded, but the
  // calling test goes on.
  void Enter(const std::string& path) { ASSERT_EQ(platform::ChangeCurrentDirectory(path), 0); }
  // A shown directory on the current directory, with the system's drives.
  ShownDirectory& ShownHere() {
    // Call Enter() first. Each call replaces shown_, so a reference from an earlier call, or a
    // widget built on it, must not be used after the next one.
    shown_ = std::make_unique<ShownDirectory>(platform::SystemDrives());
    return *shown_;
  }

  // Declared first, so it is set up before a test can change the directory and is destroyed last,
  // after temp_.
  const ScopedCurrentDirectory saved_directory_;
  TempDir temp_;
  std::string base_;
  QLocale saved_locale_;
  std::unique_ptr<ShownDirectory> shown_;
};

// Closes the next error box and keeps its text.
class ErrorBoxCatcher {
 public:
  ErrorBoxCatcher() {
    // The zero timer fires once, when an event loop next runs. The catcher is therefore created
    // before the action that fails, and the loop of the modal box then delivers the timer. With no
    // message box active at that moment text_ stays empty.
    QTimer::singleShot(0, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text_ = box->text();
        // Closing the box lets the call that opened it return; without this the test would wait in
        // the box's event loop.
        box->accept();
      }
    });
  }
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// ---- Drive selector ----

std::vector<QString> RowTexts(const QComboBox& box) {
  std::vector<QString> texts;
  for (int row = 0; row < box.count(); ++row) texts.push_back(box.itemText(row));
  return texts;
}

TEST_F(BrowserTest, DriveRowsShowMountPointLabelAndConnectionInLowerCase) {
  const MadeUpDrives drives({
      {"/", DriveType::kFixed, "Root", ""},
      {"/media/usb", DriveType::kRemovable, "STICK", ""},
      {"/mnt/cd", DriveType::kCdRom, "", ""},
      {"/mnt/share", DriveType::kNetwork, "", "//Server/Share"},
      {"/mnt/nfs", DriveType::kNetwork, "Exports", ""},
      {"/mnt/Ram Disk", DriveType::kRamDisk, "Fast & Small", ""},
      {"/home", DriveType::kFixed, "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf", ""},
  });
  Enter("/");
  const ShownDirectory shown(drives);
  TDriveComboBox box(shown);
  // Rows are filled in when the box is first shown, not when it is constructed.
  EXPECT_EQ(box.count(), 0);
  box.show();
  // Paths come in byte order, so "/mnt/Ram Disk" precedes "/mnt/cd" ('R' is below 'c') and
  // "/home", given last, is second. Mount points keep their case; labels and connections are
  // lowered. The removable drive's label "STICK" is left out, the CD drive has brackets even
  // around an empty label, and a network drive shows its connection if it has one, else its label.
  EXPECT_THAT(RowTexts(box), ElementsAre("/ [root]", "/home [\u30c7\u30fc\u30bf]", "/media/usb",
                                         "/mnt/Ram Disk [fast & small]", "/mnt/cd []",
                                         "/mnt/nfs [exports]", "/mnt/share //server/share"));
  EXPECT_EQ(box.currentText(), "/ [root]");
  EXPECT_EQ(box.Drive(), "/");
}

// Two temporary folders stand for two drives; the process starts on the first.
class DrivePickTest : public BrowserTest {
 protected:
  void SetUp() override {
    // Must run first, since it sets base_, from which the paths below are built.
    BrowserTest::SetUp();
    MakeDirectories({"one/sub", "two/sub"});
    one_ = base_ + "/one";
    two_ = base_ + "/two";
    drives_ = std::make_unique<MadeUpDrives>(std::vector<Drive>{
        {one_, DriveType::kFixed, "One", ""}, {two_, DriveType::kRemovable, "", ""}});
    // Entered before the ShownDirectory is built, so drive one starts with "one/sub" as its
    // current directory while drive two, not yet visited, stands at its root.
    Enter(one_ + "/sub");
    shown_ = std::make_unique<ShownDirectory>(*drives_);
  }
  // Explicit, because members of a derived class are destroyed before those of its base: left to
  // the destructors, drives_ would go before the shown_ that was built on it.
  void TearDown() override {
    shown_.reset();
    drives_.reset();
    BrowserTest::TearDown();
  }

  std::string one_, two_;
  std::unique_ptr<MadeUpDrives> drives_;
};

TEST_F(DrivePickTest, RaisesChangeOnceWhenItsWindowIsCreatedWithItsDriveSelected) {
  TDriveComboBox box(*shown_);
  std::vector<std::string> seen;
  box.SetOnChange([&] { seen.push_back(box.Drive()); });
  // The drive is known before there are rows, and the callback has not run yet.
  EXPECT_EQ(box.Drive(), one_);
  box.show();
  EXPECT_THAT(seen, ElementsAre(one_));
  EXPECT_EQ(box.currentIndex(), 0);
  // A second show finds the window already created, so it neither raises the change again nor adds
  // the rows twice.
  box.hide();
  box.show();
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(box.count(), 2);
}

TEST_F(DrivePickTest, PickingAnotherDriveRaisesChangeTwiceAndItsOwnDriveOnce) {
  TDriveComboBox box(*shown_);
  std::vector<std::string> seen;
  box.SetOnChange([&] { seen.push_back(box.Drive()); });
  box.show();
  // Drops the change raised by show(), so that what follows counts the picks alone.
  seen.clear();

  // Moves from row 0 to row 1. A pick that changes the drive calls back twice, both times with the
  // new drive already in place.
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_THAT(seen, ElementsAre(two_, two_));
  EXPECT_EQ(box.Drive(), two_);

  seen.clear();
  box.showPopup();
  // The popup opens on the row of two_, so Return picks the drive that is already selected and the
  // callback runs once.
  QTest::keyClick(box.view(), Qt::Key_Return);
  EXPECT_THAT(seen, ElementsAre(two_));

  seen.clear();
  box.showPopup();
  // visualRect() gives viewport coordinates, which is why the click below goes to the viewport and
  // not to the view.
  const QRect first_row = box.view()->visualRect(box.model()->index(0, 0));
  QTest::mouseClick(box.view()->viewport(), Qt::LeftButton, {}, first_row.center());
  EXPECT_THAT(seen, ElementsAre(one_, one_));
  EXPECT_EQ(box.Drive(), one_);
}

TEST_F(DrivePickTest, RowsStayThoseOfItsCreation) {
  TDriveComboBox box(*shown_);
  box.show();
  // Drops the label "One" and adds a third drive. After hiding and showing, the box still has two
  // rows and "[one]".
  drives_->Replace({{one_, DriveType::kFixed, "", ""},
                    {two_, DriveType::kFixed, "", ""},
                    {base_, DriveType::kFixed, "", ""}});
  box.hide();
  box.show();
  EXPECT_THAT(RowTexts(box),
              ElementsAre(QString::fromStdString(one_ + " [one]"), QString::fromStdString(two_)));
}

TEST_F(DrivePickTest, SetDriveEntersTheDrivesCurrentDirectory) {
  TDirectoryListBox list(*shown_);
  int changes = 0;
  list.SetOnChange([&] { ++changes; });

  // The list is already on this drive, so nothing is raised and "one/sub" stays.
  list.SetDrive(one_);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(list.Directory(), one_ + "/sub");

  // Drive two has not been entered before, so the list lands at its root, whose one subdirectory
  // is the last row.
  list.SetDrive(two_);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.Directory(), two_);
  EXPECT_EQ(platform::GetCurrentDirectoryPath(), two_);
  EXPECT_EQ(RowText(list, RowCount(list) - 1), "sub");

  // Coming back lands in the directory that was left, not at the drive's root. The selected row is
  // the last level row, which stands for the directory itself.
  list.SetDrive(one_);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(list.Directory(), one_ + "/sub");
  EXPECT_EQ(list.currentIndex().row(), LevelCount(one_ + "/sub") - 1);
}

TEST_F(DrivePickTest, SetDriveWhoseDirectoryIsGoneChangesNothing) {
  // Visiting "two/sub" and then leaving for drive one makes "two/sub" the directory that
  // SetDrive(two_) goes back to; removing it below makes that call fail.
  shown_->Enter(two_ + "/sub");
  shown_->Enter(one_);
  TDirectoryListBox list(*shown_);
  int changes = 0;
  list.SetOnChange([&] { ++changes; });
  const int rows = RowCount(list);
  std::filesystem::remove(two_ + "/sub");

  int code = 0;  // stays 0 when no error is raised
  try {
    list.SetDrive(two_);
  } catch (const InOutError& error) {
    code = error.code();
  }
  // Code 2 is the not-found error. The list and the process must both still be on drive one, with
  // the rows they had.
  EXPECT_EQ(code, 2);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(list.Directory(), one_);
  EXPECT_EQ(RowCount(list), rows);
  EXPECT_EQ(platform::GetCurrentDirectoryPath(), one_);
}

// ---- Directory list ----

std::vector<std::string> PathLevels(const std::string& directory) {
  // The expected level rows, worked out apart from the widget: "/x/pics" gives "/", "x", "pics",
  // and "/" gives itself alone because its relative path is empty.
  std::vector<std::string> levels = {"/"};
  for (const auto& part : std::filesystem::path(directory).relative_path()) {
    levels.push_back(part.string());
  }
  return levels;
}

std::vector<QString> RowTexts(const TDirectoryListBox& list) {
  std::vector<QString> texts;
  for (int row = 0; row < RowCount(list); ++row) texts.push_back(RowText(list, row));
  return texts;
}

TEST_F(BrowserTest, DeepDirectoryShowsLevelsThenSortedVisibleSubdirectories) {
  MakeDirectories({"pics/2003/b", "pics/2003/A", "pics/2003/a2", "pics/2003/C", "pics/2003/10",
                   "pics/2003/9", "pics/2003/.hidden"});
  // A link to a directory is listed like a directory; the plain file made next and ".hidden" are
  // not.
  std::filesystem::create_directory_symlink(base_ + "/pics", base_ + "/pics/2003/link");
  { std::ofstream(base_ + "/pics/2003/file"); }
  const std::string directory = base_ + "/pics/2003";
  Enter(directory);
  TDirectoryListBox list(ShownHere());

  const std::vector<std::string> levels = PathLevels(directory);
  const int level_count = static_cast<int>(levels.size());
  std::vector<QString> expected;
  for (const std::string& level : levels) expected.push_back(QString::fromStdString(level));
  // Order ignores case and compares digits as text: "10" comes before "9", and "A" and "a2" before
  // "b" and "C".
  for (const char* name : {"10", "9", "A", "a2", "b", "C", "link"}) expected.emplace_back(name);
  EXPECT_EQ(RowTexts(list), expected);

  // In "/x/pics/2003" there are 3 separators and 4 levels: the last level's icon is at 4 * 3 + 2 =
  // 14 and the subdirectories' at 4 * (3 + 1) + 2 = 18.
  const int separators = static_cast<int>(std::count(directory.begin(), directory.end(), '/'));
  for (int row = 0; row < RowCount(list); ++row) {
    SCOPED_TRACE(row);
    if (row < level_count) {
      EXPECT_EQ(RowIconLeft(list, row), 4 * row + 2);
      EXPECT_EQ(RowIcon(list, row),
                row == level_count - 1 ? FolderIcon::kCurrent : FolderIcon::kOpen);
    } else {
      EXPECT_EQ(RowIconLeft(list, row), 4 * (separators + 1) + 2);
      EXPECT_EQ(RowIcon(list, row), FolderIcon::kClosed);
    }
  }
  EXPECT_EQ(list.currentIndex().row(), level_count - 1);
  EXPECT_EQ(list.Directory(), directory);
}

TEST(DirectoryRowsTest, IconOffsetsFollowTheLevelAndTheSeparatorCount) {
  struct Case {
    std::string directory;
    std::vector<int> level_lefts;
    int subdirectory_left;
  };
  // The subdirectory offset follows the separators, not the levels. "/" and "/pics" have one
  // separator each, so both give 4 * (1 + 1) + 2 = 10, although "/" has one level row and "/pics"
  // has two.
  for (const Case& c : std::vector<Case>{{"/", {2}, 10},
                                         {"/pics", {2, 6}, 10},
                                         {"/pics/2003", {2, 6, 10}, 14},
                                         {"/a/b/c/d", {2, 6, 10, 14, 18}, 22}}) {
    SCOPED_TRACE(c.directory);
    const std::vector<DirectoryRow> rows = DirectoryRows(c.directory, {"x"});
    ASSERT_EQ(rows.size(), c.level_lefts.size() + 1);
    for (std::size_t i = 0; i < c.level_lefts.size(); ++i) {
      EXPECT_EQ(rows[i].icon_left, c.level_lefts[i]);
    }
    EXPECT_EQ(rows.back().icon_left, c.subdirectory_left);
    EXPECT_EQ(rows[c.level_lefts.size() - 1].icon, FolderIcon::kCurrent);
  }
}

TEST_F(BrowserTest, RootIsOneRowWithTheCurrentFolderIcon) {
  Enter("/");
  TDirectoryListBox list(ShownHere());
  // This reads the machine's real root, so it needs at least one visible subdirectory there, and
  // the last name check needs "/tmp".
  ASSERT_GT(RowCount(list), 1);
  EXPECT_EQ(RowText(list, 0), "/");
  EXPECT_EQ(RowIcon(list, 0), FolderIcon::kCurrent);
  EXPECT_EQ(RowIconLeft(list, 0), 2);
  std::vector<QString> names;
  for (int row = 1; row < RowCount(list); ++row) {
    EXPECT_EQ(RowIcon(list, row), FolderIcon::kClosed);
    EXPECT_EQ(RowIconLeft(list, row), 10);
    EXPECT_FALSE(RowText(list, row).startsWith('.'));
    names.push_back(RowText(list, row));
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "tmp"), names.end());
  EXPECT_EQ(list.currentIndex().row(), 0);
}

// D is base/a/b with subdirectory c; the list is shown so rows can be clicked.
class OpenRowTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    MakeDirectories({"a/b/c", "a/b/d"});
    directory_ = base_ + "/a/b";
    Enter(directory_);
    list_ = std::make_unique<TDirectoryListBox>(ShownHere());
    list_->resize(400, 600);
    list_->show();
    // Set after show(), so seen_ starts with what the test itself causes. Recording the process's
    // directory inside the callback shows whether the process has already moved when the change is
    // raised.
    list_->SetOnChange([this] {
      seen_.push_back(list_->Directory());
      current_at_change_.push_back(platform::GetCurrentDirectoryPath());
    });
    // Rows count from zero, so the directory's own row is the last of its level rows; "c" follows
    // at own_row_ + 1 and "d" at own_row_ + 2.
    own_row_ = LevelCount(directory_) - 1;
  }
  void TearDown() override {
    list_.reset();
    BrowserTest::TearDown();
  }

  void DoubleClick(int row) {
    QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {},
                       list_->visualRect(list_->model()->index(row, 0)).center());
  }
  void ExpectUnchanged() {
    EXPECT_EQ(list_->Directory(), directory_);
    EXPECT_EQ(platform::GetCurrentDirectoryPath(), directory_);
    // own_row_ + 1 level rows plus "c" and "d".
    EXPECT_EQ(RowCount(*list_), own_row_ + 3);
    EXPECT_EQ(RowText(*list_, own_row_ + 1), "c");
  }

  std::string directory_;
  std::unique_ptr<TDirectoryListBox> list_;
  std::vector<std::string> seen_;
  std::vector<std::string> current_at_change_;
  int own_row_ = 0;
};

TEST_F(OpenRowTest, DoubleClickOnLevelRowsGoesUp) {
  DoubleClick(own_row_ - 1);
  EXPECT_THAT(seen_, ElementsAre(base_ + "/a"));
  // One level up, the parent's row becomes the own row and "b", just left, is listed below it as a
  // subdirectory.
  EXPECT_EQ(list_->currentIndex().row(), own_row_ - 1);
  EXPECT_EQ(RowText(*list_, own_row_), "b");

  DoubleClick(0);
  EXPECT_THAT(seen_, ElementsAre(base_ + "/a", "/"));
  EXPECT_EQ(current_at_change_, seen_);
  EXPECT_GT(RowCount(*list_), 1);
  EXPECT_EQ(list_->currentIndex().row(), 0);
}

TEST_F(OpenRowTest, EnterOnASubdirectoryRowGoesDown) {
  // An arrow key moves the selection without opening the row; Return opens it.
  QTest::keyClick(list_.get(), Qt::Key_Down);
  EXPECT_EQ(list_->currentIndex().row(), own_row_ + 1);
  EXPECT_TRUE(seen_.empty());
  QTest::keyClick(list_.get(), Qt::Key_Return);
  EXPECT_THAT(seen_, ElementsAre(directory_ + "/c"));
  EXPECT_EQ(current_at_change_, seen_);
  EXPECT_EQ(RowText(*list_, RowCount(*list_) - 1), "c");
  // "c" is empty, so its own row, one further down than before, is the last one.
  EXPECT_EQ(RowCount(*list_), own_row_ + 2);
}

TEST_F(OpenRowTest, OwnRowClickAndArrowsChangeNothing) {
  // Opening the row of the directory already shown raises no change, and a single click on a level
  // row selects it without going there.
  DoubleClick(own_row_);
  QTest::keyClick(list_.get(), Qt::Key_Return);
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, {},
                    list_->visualRect(list_->model()->index(0, 0)).center());
  EXPECT_EQ(list_->currentIndex().row(), 0);
  QTest::keyClick(list_.get(), Qt::Key_Down);
  EXPECT_EQ(list_->currentIndex().row(), 1);
  EXPECT_TRUE(seen_.empty());
  ExpectUnchanged();
}

TEST_F(OpenRowTest, RowRemovedBySomeoneElseGivesNotFoundAndChangesNothing) {
  // The list does not follow the disk by itself, so the row for "c" is still there to be opened.
  std::filesystem::remove(directory_ + "/c");
  try {
    list_->OpenRow(own_row_ + 1);
    FAIL() << "no error";
  } catch (const InOutError& error) {
    EXPECT_EQ(error.code(), 2);
  }
  // A direct OpenRow() throws to its caller, while the same failure from a double click ends in a
  // message box, which this closes.
  ErrorBoxCatcher box;
  DoubleClick(own_row_ + 1);
  EXPECT_EQ(box.text(), QString::fromUtf8("ファイルが見つかりません."));
  EXPECT_TRUE(seen_.empty());
  ExpectUnchanged();
}

TEST_F(OpenRowTest, RebuildShowsANewFolderAndRaisesChangeOnce) {
  MakeDirectories({"a/b/New", "a/b/.new"});
  EXPECT_EQ(RowCount(*list_), own_row_ + 3);
  // Moves the selection off the own row, so the last check shows that Rebuild() puts it back.
  QTest::keyClick(list_.get(), Qt::Key_Up);
  list_->Rebuild();
  EXPECT_THAT(seen_, ElementsAre(directory_));
  EXPECT_EQ(current_at_change_, seen_);
  const std::vector<QString> texts = RowTexts(*list_);
  EXPECT_THAT(std::vector<QString>(texts.begin() + own_row_ + 1, texts.end()),
              ElementsAre("c", "d", "New"));
  EXPECT_EQ(list_->currentIndex().row(), own_row_);
}

TEST_F(OpenRowTest, DirectoryGoneUnderneathShowsLevelsOnlyAndReportsNothing) {
  // The folder removed includes the process's current directory. Rebuild() then throws nothing,
  // still raises its change with the old path, and leaves the level rows 0 to own_row_.
  std::filesystem::remove_all(base_ + "/a");
  list_->Rebuild();
  EXPECT_THAT(seen_, ElementsAre(directory_));
  EXPECT_EQ(RowCount(*list_), own_row_ + 1);
}

TEST_F(BrowserTest, NamesStayRawBytesAndShowDecoded) {
  // The byte 0xff cannot occur in UTF-8, so the row shows U+FFFD in its place.
  const std::string undecodable = "raw\xff";
  const std::string japanese = "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf";
  MakeDirectories({undecodable, japanese});
  Enter(base_);
  TDirectoryListBox list(ShownHere());
  const int own_row = LevelCount(base_) - 1;
  ASSERT_EQ(RowCount(list), own_row + 3);
  EXPECT_EQ(RowText(list, own_row + 1), "raw\ufffd");
  EXPECT_EQ(RowText(list, own_row + 2), QString::fromUtf8("データ"));

  // Opening has to use the stored bytes: a path made from the shown text would contain U+FFFD and
  // name no existing folder.
  list.OpenRow(own_row + 1);
  EXPECT_EQ(list.Directory(), base_ + "/" + undecodable);
  EXPECT_EQ(platform::GetCurrentDirectoryPath(), base_ + "/" + undecodable);
}

}  // namespace
}  // namespace tallyfix
