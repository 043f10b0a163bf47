// Start-up without a usable display, and the platform chosen under Wayland.
#include "ui/qt/display_start.h"

#include <QIcon>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyfix {
namespace {

// The three values are passed in, so the test leaves its own environment alone. Null stands for an
// unset variable, and an empty result leaves the choice to Qt.
TEST(ChosenPlatformTest, XWaylandIsChosenOnlyWhenTheUserChoseNothing) {
  struct Case {
    const char* qt_qpa_platform;
    const char* wayland_display;
    const char* display;
    std::string chosen;
  };
  const std::vector<Case> cases = {
      {nullptr, "wayland-0", ":0", "xcb"},
      {"", "wayland-0", ":0", "xcb"},
      {"wayland", "wayland-0", ":0", ""},
      {"offscreen", nullptr, nullptr, ""},
      {nullptr, nullptr, ":0", ""},
      // Without XWayland, Qt's own choice may still find a way.
      {nullptr, "wayland-0", nullptr, ""},
      {nullptr, "wayland-0", "", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // An unset variable is printed as "-", so a failure shows it apart from one set to an empty
    // text.
    EXPECT_EQ(ChosenPlatform(c.qt_qpa_platform, c.wayland_display, c.display), c.chosen)
        << (c.qt_qpa_platform ? c.qt_qpa_platform : "-") << " "
        << (c.wayland_display ? c.wayland_display : "-") << " " << (c.display ? c.display : "-");
  }
}

// The first check compares the whole line; the later ones look only at the part in parentheses,
// which changes with the arguments.
TEST(NoDisplayMessageTest, OneLineInJapaneseAndEnglishNamingTheDisplay) {
  EXPECT_EQ(NoDisplayMessage(nullptr, nullptr),
            "tallyfix: 画面を開けません（DISPLAY が未設定です）。"
            "デスクトップのセッションで起動してください。 Cannot open a display (DISPLAY is not "
            "set): start Tallyfix in a desktop session.");
  const std::string with_display = NoDisplayMessage(nullptr, ":7");
  EXPECT_NE(with_display.find("（DISPLAY=:7）"), std::string::npos);
  EXPECT_NE(with_display.find("Cannot open a display (DISPLAY=:7)"), std::string::npos);
  // With both values given, the message names the platform the user chose.
  EXPECT_NE(NoDisplayMessage("vnc", ":7").find("(QT_QPA_PLATFORM=vnc)"), std::string::npos);
}

TEST(ProgramIconTest, EveryDrawnSizeIsBuiltIn) {
  const QIcon icon = ProgramIcon();
  // Comparing the whole list also catches an extra size or a changed order.
  EXPECT_EQ(icon.availableSizes(),
            QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
  EXPECT_FALSE(icon.pixmap(48, 48).isNull());
}

// Runs the built program as a child process, because Qt aborts the whole process when it finds no
// usable platform. NormalExit below tells an orderly end from such an abort.
TEST(NoDisplayTest, TheProgramSaysSoInOneLineAndEndsWithCodeOne) {
  struct Case {
    const char* display;
    const char* qt_qpa_platform;
  };
  // An X display number nothing listens on, and a platform Qt does not have.
  const std::vector<Case> cases = {
      {nullptr, nullptr}, {":65432", nullptr}, {nullptr, "no-such-platform"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display ? c.display : c.qt_qpa_platform ? c.qt_qpa_platform : "nothing");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept, but these three must go, or the desktop running the
    // tests would give the child a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(name);
    }
    if (c.display) environment.insert("DISPLAY", c.display);
    if (c.qt_qpa_platform) environment.insert("QT_QPA_PLATFORM", c.qt_qpa_platform);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TALLYFIX_PROGRAM), {});
    // This is false also when the program could not be started, and the checks below would then
    // mean nothing.
    ASSERT_TRUE(program.waitForFinished(60000));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    // Standard error must be this one line and its line break, so a message of Qt's own beside it
    // fails the test.
    EXPECT_EQ(program.readAllStandardError().toStdString(),
              NoDisplayMessage(c.qt_qpa_platform, c.display) + "\n");
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
  }
}

}  // namespace
}  // namespace tallyfix
