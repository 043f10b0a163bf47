// Closing the main window while a command runs, through the real message loop.
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "support/made_up_drives.h"
#include "support/progress_hook.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"
#include "ui/qt/application.h"
#include "ui/qt/command_progress_window.h"
#include "ui/qt/main_window.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;

TForm1* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* form = qobject_cast<TForm1*>(widget)) return form;
  }
  return nullptr;
}

TEST(CommandCloseTest, ClosingTheWindowMidCommandStopsCleanlyAndEndsTheProgram) {
  const fs::path saved_directory = fs::current_path();
  const TempDir temp;
  const fs::path root = fs::canonical(temp.path());
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'j'; ++c) {
    names.push_back(std::string(1, c) + ".txt");
    temp.Write(names.back(), names.back());
  }
  fs::current_path(root);
  const MadeUpDrives drives({{root.string(), platform::DriveType::kFixed, "", ""}});

  int entries_begun = 0;
  int entries_begun_at_close = -1;
  ProgressHook hook;
  hook.Set([&] {
    ++entries_begun;
    QThread::msleep(100);
  });
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    TForm1* form = MainWindow();
    if (form == nullptr || entries_begun_at_close >= 0) return;
    const auto* window = form->findChild<CommandProgressWindow*>();
    if (window == nullptr || !window->isVisible()) return;
    entries_begun_at_close = entries_begun;
    // As the window system's close box does.
    form->windowHandle()->close();
  });
  closer.start(5);
  // Once start-up is over and the files are listed, runs the command once.
  QTimer starter;
  QObject::connect(&starter, &QTimer::timeout, [&] {
    TForm1* form = MainWindow();
    if (form == nullptr || TForm1Peer::DriveChangeRuns(*form) == 0 ||
        form->FileListBox1->Count() != static_cast<int>(names.size())) {
      return;
    }
    starter.stop();
    form->FileListBox1->selectAll();
    form->UpperBtn->click();
  });
  starter.start(5);
  // Never hangs the suite: a program that does not end fails the test.
  QTimer give_up;
  give_up.setSingleShot(true);
  QObject::connect(&give_up, &QTimer::timeout, [] { QApplication::exit(3); });
  give_up.start(20000);

  const int code = RunTallyfix(drives, &hook);
  fs::current_path(saved_directory);

  EXPECT_EQ(code, 0);
  EXPECT_EQ(MainWindow(), nullptr);
  ASSERT_GE(entries_begun_at_close, 1);
  // The entry that asked after the close was not handled, nor any later one.
  EXPECT_EQ(entries_begun, entries_begun_at_close);
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    std::string upper = names[static_cast<std::size_t>(i)];
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const bool done = i < entries_begun_at_close - 1;
    EXPECT_EQ(fs::exists(root / upper), done) << upper;
    EXPECT_EQ(fs::exists(root / names[static_cast<std::size_t>(i)]), !done) << names[i];
  }
}

}  // namespace
}  // namespace tallyfix
