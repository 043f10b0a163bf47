// tallyfix-open: starts the program in the folder it is given, taking the
// folder's name as it stands.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;

// The launcher beside a stand-in program that writes where it was started.
class LauncherTest : public testing::Test {
 protected:
  void SetUp() override {
    temp_.MakeDir("bin");
    fs::copy_file(TALLYFIX_LAUNCHER, temp_ / "bin/tallyfix-open");
    temp_.Write("bin/tallyfix", "#!/bin/sh\npwd > \"$STARTED_IN\"\n");
    fs::permissions(temp_ / "bin/tallyfix", fs::perms::owner_all);
    temp_.MakeDir("work");
    // The error box the launcher finds beside it, as installed.
    temp_.MakeDir("libexec");
    temp_.MakeDir("libexec/tallyfix");
    temp_.Write("libexec/tallyfix/tallyfix-error-box",
                "#!/bin/sh\nprintf '%s' \"$1\" > \"$BOX_SAID\"\n");
    fs::permissions(temp_ / "libexec/tallyfix/tallyfix-error-box", fs::perms::owner_all);
  }

  // What the error box was given to show, once; empty when it was not shown.
  std::string BoxSaid() {
    if (!fs::exists(temp_ / "box-said")) return "";
    std::string said = temp_.Read("box-said");
    fs::remove(temp_ / "box-said");
    return said;
  }

  struct Run {
    int exit_code;
    std::string started_in;  // empty when the program did not start
  };

  Run Launch(const QStringList& arguments, const char* display = nullptr) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    if (display != nullptr) environment.insert("DISPLAY", display);
    environment.insert("BOX_SAID", QString::fromStdString(temp_ / "box-said"));
    environment.insert("STARTED_IN", QString::fromStdString(temp_ / "started-in"));
    // Would send a relative "cd" elsewhere if the launcher let it.
    environment.insert("CDPATH", "/");
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.setWorkingDirectory(QString::fromStdString(temp_ / "work"));
    launcher.start(QString::fromStdString(temp_ / "bin/tallyfix-open"), arguments);
    EXPECT_TRUE(launcher.waitForFinished(30000));
    stderr_ = launcher.readAllStandardError().toStdString();
    std::string started_in;
    if (fs::exists(temp_ / "started-in")) {
      started_in = temp_.Read("started-in");
      fs::remove(temp_ / "started-in");
    }
    if (!started_in.empty() && started_in.back() == '\n') started_in.pop_back();
    return {launcher.exitCode(), started_in};
  }

  const TempDir temp_;
  std::string stderr_;
};

TEST_F(LauncherTest, StartsTheProgramInTheGivenFolder) {
  const std::vector<std::string> folders = {"plain", "a b", "-", "$(touch injected)",
                                            "it's \"quoted\"", "*"};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    temp_.MakeDir("work/" + folder);
    const std::string where = fs::canonical(temp_ / ("work/" + folder)).string();

    const Run relative = Launch({QString::fromStdString(folder)});
    EXPECT_EQ(relative.exit_code, 0);
    EXPECT_EQ(relative.started_in, where);

    const Run absolute = Launch({QString::fromStdString(where)});
    EXPECT_EQ(absolute.exit_code, 0);
    EXPECT_EQ(absolute.started_in, where);
  }
  for (const auto& entry : fs::recursive_directory_iterator(temp_.path())) {
    EXPECT_NE(entry.path().filename(), "injected") << entry.path();
  }
}

TEST_F(LauncherTest, WithoutAFolderStartsWhereItIs) {
  const Run run = Launch({});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.started_in, fs::canonical(temp_ / "work").string());
}

TEST_F(LauncherTest, AFolderItCannotEnterOrTwoFoldersStartNothing) {
  temp_.MakeDir("work/one");
  temp_.MakeDir("work/two");
  temp_.Write("work/file", "");
  struct Case {
    QStringList arguments;
    int exit_code;
  };
  const std::vector<Case> cases = {
      {{"missing"}, 1}, {{"file"}, 1}, {{"one", "two"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Run run = Launch(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.started_in, "");
  }
}

// From a file manager nobody reads standard error: on a desktop the reason
// shows in a box as well.
TEST_F(LauncherTest, AFolderItCannotEnterIsReportedInABoxOnADesktop) {
  temp_.Write("work/file", "");
  struct Case {
    QStringList arguments;
    const char* display;
    int exit_code;
    std::string box;
  };
  const std::vector<Case> cases = {
      {{"missing"}, ":5", 1, "フォルダー「missing」に入れません"},
      {{"file"}, ":5", 1, "フォルダー「file」に入れません"},
      {{"-x y"}, ":5", 1, "フォルダー「-x y」に入れません"},
      {{"one", "two"}, ":5", 2, "フォルダーは一つだけ指定してください"},
      {{"missing"}, nullptr, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Run run = Launch(c.arguments, c.display);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.started_in, "");
    EXPECT_EQ(BoxSaid(), c.box);
    EXPECT_NE(stderr_.find("tallyfix-open: "), std::string::npos) << stderr_;
  }
}

}  // namespace
}  // namespace tallyfix
