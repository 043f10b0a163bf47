// Start-up and end of the program through the real message loop.
#include "ui/application.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/drive_list_override.h"
#include "platform/drives.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"
#include "ui/main_window.h"
#include "ui/number_dialog.h"
#include "ui/window_font.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

template <typename Window>
Window* FindTopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<Window*>(widget)) return window;
  }
  return nullptr;
}

struct FirstLook {
  bool found = false;
  int mode = -1;
  int drive_changes = -1;
  std::vector<std::string> entries;
  bool dialog_visible = true;
  QWidget* focus = nullptr;
  QWidget* pm_button = nullptr;
  QString caption;
  QPoint position;
  QSize size;
};

class StartUpTest : public testing::Test {
 protected:
  void SetUp() override {
    temp_.Write("two.txt", "2");
    temp_.Write("one.txt", "1");
    temp_.MakeDir("folder");
    fs::current_path(root_);
  }

  // Runs the program; once its loop runs, looks at the main window and ends
  // the program with close_it.
  int RunAndThen(const std::function<void(TForm1&)>& close_it) {
    platform::ScopedDriveList drives({{root_.string(), platform::DriveType::kFixed, "", ""}});
    QTimer::singleShot(0, [this, close_it] {
      TForm1* form = FindTopLevel<TForm1>();
      if (form == nullptr) {
        QApplication::exit(1);
        return;
      }
      look_.found = true;
      look_.mode = form->ComboBox1->currentIndex();
      look_.drive_changes = TForm1Peer::DriveChangeRuns(*form);
      for (int i = 0; i < form->FileListBox1->Count(); ++i) {
        look_.entries.push_back(form->FileListBox1->Name(i));
      }
      const TDalog1* dialog = FindTopLevel<TDalog1>();
      look_.dialog_visible = dialog == nullptr || dialog->isVisible();
      look_.focus = form->focusWidget();
      look_.pm_button = form->PMBtn;
      look_.caption = form->windowTitle();
      look_.position = form->pos();
      look_.size = form->size();
      close_it(*form);
    });
    return RunTallyfix();
  }

  void ExpectFirstLook() const {
    ASSERT_TRUE(look_.found);
    EXPECT_EQ(look_.mode, 0);
    EXPECT_EQ(look_.drive_changes, 1);
    EXPECT_THAT(look_.entries, ElementsAre("one.txt", "two.txt"));
    EXPECT_FALSE(look_.dialog_visible);
    EXPECT_EQ(look_.focus, look_.pm_button);
    EXPECT_EQ(look_.caption, "Tallyfix");
    EXPECT_EQ(look_.position, QPoint(285, 165));
    EXPECT_EQ(look_.size, QSize(Scaled(394), Scaled(276)));
  }

  const ScopedCurrentDirectory saved_directory_;
  const TempDir temp_;
  const fs::path root_ = fs::canonical(temp_.path());
  FirstLook look_;
};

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

}  // namespace
}  // namespace tallyfix
