// Start-up and end of the program through the real message loop.
#include "ui/qt/application.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/change_record_format.h"
#include "platform/drives.h"
#include "support/made_up_drives.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"
#include "ui/qt/main_window.h"
#include "ui/qt/number_dialog.h"
#include "ui/qt/window_font.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The first top-level widget of the type, hidden ones included, or null. After a run, null
// therefore means that the window was destroyed and not merely hidden.
template <typename Window>
Window* FindTopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<Window*>(widget)) return window;
  }
  return nullptr;
}

std::vector<std::string> Entries(const TFileListBox& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Name(i));
  return names;
}

// What the poll in RunAndThen copies out while the window still exists, for checks made after the
// program has ended. The starting values are ones the checks reject, so a look that never took
// place cannot pass.
struct FirstLook {
  bool found = false;
  int mode = -1;
  int drive_changes = -1;
  int reads = -1;
  std::vector<std::string> entries;
  std::string directory;
  std::vector<QString> error_boxes;
  bool dialog_visible = true;
  // These two are only compared with each other; the widgets they point to are gone by the time of
  // the check.
  QWidget* focus = nullptr;
  QWidget* pm_button = nullptr;
  QString caption;
  QPoint position;
  QSize outer_size;
};

class StartUpTest : public testing::Test {
 protected:
  void SetUp() override {
    // Written in the reverse of the order in which the list is expected to show them.
    temp_.Write("two.txt", "2");
    temp_.Write("one.txt", "1");
    temp_.MakeDir("folder");
    fs::current_path(root_);
  }

  // Runs the program; once its start-up is over (error boxes acknowledged and
  // counted), looks at the main window and ends the program with close_it.
  int RunAndThen(const std::function<void(TForm1&)>& close_it) {
    // The temporary folder is the program's only drive, so the machine's real drives play no part
    // in the result.
    const MadeUpDrives drives({{root_.string(), platform::DriveType::kFixed, "", ""}});
    QTimer poll;
    // The timer is set up before the program runs, and its ticks arrive through whichever event
    // loop is running. That includes the loop of a modal error box, which is how a box can be
    // answered while start-up is waiting on it.
    QObject::connect(&poll, &QTimer::timeout, [this, &poll, close_it] {
      // One box is handled per tick. Its text is kept before the click, since the box may be gone
      // afterwards, and the next tick looks again for a further box or the finished window.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        look_.error_boxes.push_back(box->text());
        box->button(QMessageBox::Ok)->click();
        return;
      }
      TForm1* form = FindTopLevel<TForm1>();
      // The window can exist before start-up is over; a drive change having run is the sign that
      // its lists are filled.
      if (form == nullptr || TForm1Peer::DriveChangeRuns(*form) == 0) return;
      // Stopped before close_it, which may itself handle events, as the menu test does; another
      // tick would then look and close a second time.
      poll.stop();
      look_.found = true;
      look_.mode = form->ComboBox1->currentIndex();
      look_.drive_changes = TForm1Peer::DriveChangeRuns(*form);
      look_.reads = TForm1Peer::FileAllReadRuns(*form);
      look_.entries = Entries(*form->FileListBox1);
      look_.directory = form->DirectoryListBox1->Directory();
      const TDalog1* dialog = FindTopLevel<TDalog1>();
      // A dialog that does not exist counts as visible, so the check asks both that it was created
      // and that it is hidden.
      look_.dialog_visible = dialog == nullptr || dialog->isVisible();
      look_.focus = form->focusWidget();
      look_.pm_button = form->PMBtn;
      look_.caption = form->windowTitle();
      look_.position = form->pos();
      look_.outer_size = form->frameGeometry().size();
      close_it(*form);
    });
    poll.start(5);
    return RunTallyfix(drives);
  }

  void ExpectFirstLook() const {
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(look_.found);
    EXPECT_EQ(look_.mode, 0);
    EXPECT_EQ(look_.drive_changes, 1);
    EXPECT_EQ(look_.reads, 1);
    EXPECT_THAT(look_.entries, ElementsAre("one.txt", "two.txt"));
    EXPECT_FALSE(look_.dialog_visible);
    EXPECT_EQ(look_.focus, look_.pm_button);
    EXPECT_EQ(look_.caption, "Tallyfix");
    // The position is expected in plain pixels, while the size goes through Scaled.
    EXPECT_EQ(look_.position, QPoint(285, 165));
    EXPECT_EQ(look_.outer_size, QSize(Scaled(394), Scaled(276)));
  }

  const ScopedCurrentDirectory saved_directory_;
  const TempDir temp_;
  // Declared after temp_, because members are initialised in that order. The canonical form has no
  // symbolic links, so it can be compared with the directory the window reports.
  const fs::path root_ = fs::canonical(temp_.path());
  FirstLook look_;
};

// Goes the user's way: a click on the File menu, then the key X in the open popup. If another
// popup or none is open, exit code 2 ends the run, so the test fails instead of waiting for ever.
TEST_F(StartUpTest, ExitFromTheFileMenuEndsTheProgram) {
  const int code = RunAndThen([](TForm1& form) {
    QTest::mouseClick(form.MainMenu1, Qt::LeftButton, {},
                      form.MainMenu1->actionGeometry(form.File1->menuAction()).center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu != form.File1) {
      QApplication::exit(2);
      return;
    }
    QTest::keyClick(menu, Qt::Key_X);
  });

  EXPECT_EQ(code, 0);
  ExpectFirstLook();
  EXPECT_EQ(FindTopLevel<TForm1>(), nullptr);
  EXPECT_EQ(FindTopLevel<TDalog1>(), nullptr);
}

TEST_F(StartUpTest, TheCloseBoxEndsTheProgram) {
  const int code = RunAndThen([](TForm1& form) { form.windowHandle()->close(); });

  EXPECT_EQ(code, 0);
  ExpectFirstLook();
  EXPECT_EQ(FindTopLevel<TForm1>(), nullptr);
}

// A killed run left one.txt under its intermediate name, and its record: the
// start puts the name back before the lists are read, and the record goes.
TEST_F(StartUpTest, AChangeAKilledRunLeftHalfMadeIsPutRightBeforeTheListsAreRead) {
  // The state folder is redirected to a temporary one, so the run neither reads nor changes the
  // records of the user running the tests.
  const TempDir state;
  const char* saved = std::getenv("XDG_STATE_HOME");
  // Copied before setenv, which may make the text behind getenv's pointer invalid. Later the
  // pointer itself is only compared with null.
  const std::string saved_state = saved != nullptr ? saved : "";
  setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  fs::rename(root_ / "one.txt", root_ / "one.txt.tallyfix-9");
  // The record's head holds the folder's device and inode beside its path, so they are taken from
  // the real folder.
  struct stat identity {};
  ASSERT_EQ(stat(root_.c_str(), &identity), 0);
  fs::create_directory(state / "tallyfix");
  // The stream is a temporary, closed at the end of this statement, so the record is completely
  // written before the program starts. It names the old, the intermediate and the wanted name; the
  // checks below expect the old one back, not ONE.TXT.
  std::ofstream(state / "tallyfix/changes-9-0", std::ios::binary)
      << platform::EncodeRecordHead(root_.string(), identity.st_dev, identity.st_ino)
      << platform::EncodeRecordedChange({"one.txt", "one.txt.tallyfix-9", "ONE.TXT"});

  const int code = RunAndThen([](TForm1& form) { form.windowHandle()->close(); });
  // Restored before the checks. A variable that was not set is removed again rather than left
  // empty.
  if (saved != nullptr) {
    setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }

  EXPECT_EQ(code, 0);
  ExpectFirstLook();
  EXPECT_EQ(temp_.Read("one.txt"), "1");
  EXPECT_TRUE(fs::is_empty(state / "tallyfix"));
}

// What the window offers once it is up: the mode selector lists the folders
// of the shown directory, and opening one of them moves the lists there.
void UseTheWindow(TForm1& form, std::vector<std::string>& folders, std::string& opened) {
  // One step down from the first mode. The folder names are copied before a row is opened, as that
  // moves the lists elsewhere.
  QTest::keyClick(form.ComboBox1, Qt::Key_Down);
  folders = Entries(*form.FileListBox1);
  TDirectoryListBox& tree = *form.DirectoryListBox1;
  // Rows are found by their text, since the tree may also show the folders above. If "folder" is
  // missing, opened keeps the old directory and the caller's comparison fails.
  for (int row = 0; row < RowCount(tree); ++row) {
    if (RowText(tree, row) == "folder") {
      tree.OpenRow(row);
      break;
    }
  }
  opened = tree.Directory();
  form.windowHandle()->close();
}

TEST_F(StartUpTest, InARemovedFolderTheWindowShowsTheNearestFolderAboveAfterOneBox) {
  fs::create_directories(root_ / "gone" / "deeper");
  // The process enters the folder first and then removes it from under itself. As "gone" goes too,
  // the nearest folder left is root_.
  fs::current_path(root_ / "gone" / "deeper");
  fs::remove_all(root_ / "gone");
  std::vector<std::string> folders;
  std::string opened;

  const int code = RunAndThen([&](TForm1& form) { UseTheWindow(form, folders, opened); });

  EXPECT_EQ(code, 0);
  ASSERT_TRUE(look_.found);
  EXPECT_THAT(look_.error_boxes, ElementsAre("ファイルが見つかりません."));
  EXPECT_EQ(look_.directory, root_.string());
  EXPECT_THAT(look_.entries, ElementsAre("one.txt", "two.txt"));
  EXPECT_EQ(look_.drive_changes, 1);
  EXPECT_FALSE(look_.dialog_visible);
  EXPECT_THAT(folders, ElementsAre("folder"));
  EXPECT_EQ(opened, (root_ / "folder").string());
}

// The account the unreadable-folder test runs the program as.
constexpr uid_t kNobody = 65534;

TEST_F(StartUpTest, InAFolderItMayNotEnterTheWindowShowsTheNearestFolderAboveAfterOneBox) {
  // Only root may switch to another user, so the test is skipped for everyone else.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  // The other user may enter the temporary folder but not the locked one.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                             fs::perms::group_read | fs::perms::group_exec);
  fs::create_directories(root_ / "locked" / "inner");
  fs::permissions(root_ / "locked", fs::perms::owner_all);

  // Runs as the other user in a child, which reports by its exit code.
  const auto run_as_nobody = [this] {
    // Entered while still root: after the switch, the locked folder would refuse it.
    fs::current_path(root_ / "locked" / "inner");
    // The groups go first, because without root's user ID the process may no longer change them.
    // Setting the real, effective and saved IDs leaves no way back to root.
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0) {
      std::_Exit(3);
    }
    std::vector<std::string> folders;
    std::string opened;
    const int code = RunAndThen([&](TForm1& form) { UseTheWindow(form, folders, opened); });
    // A failed expectation in the child would not be counted by the parent, so all results are
    // folded into one value for the exit code. "locked" is still listed, since seeing its name
    // needs rights only to the folder above it.
    const bool as_expected =
        code == 0 && look_.found &&
        look_.error_boxes == std::vector<QString>{"ファイルへのアクセスが拒否されました."} &&
        look_.directory == root_.string() &&
        look_.entries == std::vector<std::string>{"one.txt", "two.txt"} &&
        look_.drive_changes == 1 && folders == std::vector<std::string>{"folder", "locked"} &&
        opened == (root_ / "folder").string();
    // _Exit runs no destructors, so the child does not remove the temporary folder, which the
    // parent still owns.
    std::_Exit(as_expected ? 0 : 1);
  };
  EXPECT_EXIT(run_as_nobody(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tallyfix
