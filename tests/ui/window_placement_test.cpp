// The windows on a small screen at a scale of 2: a 1280 × 1024 screen gives
// 640 × 512 logical pixels, too few for the main window's designed place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "ui/qt/main_window.h"
#include "ui/qt/number_dialog.h"

namespace tallyfix {
namespace {

std::string Text(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
         std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// Runs in a program of its own, whose application object opens the screen.
void CheckBothWindows() {
  bool failed = false;
  const auto check = [&failed](bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what.c_str());
    failed = true;
  };
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  check(area == QRect(0, 0, 640, 512), "the screen is " + Text(area));

  TForm1 form;
  form.show();
  check(QTest::qWaitForWindowExposed(&form), "the main window was not shown");
  const QRect outer = form.frameGeometry();
  check(area.contains(outer), "the main window " + Text(outer) + " leaves " + Text(area));
  // Moved left just enough; its designed top still fits.
  check(outer.right() == area.right() && outer.top() == 165,
        "the main window " + Text(outer) + " moved more than it had to");

  TDalog1 dialog(&form);
  QRect dialog_outer;
  QTimer::singleShot(0, [&] {
    dialog_outer = dialog.frameGeometry();
    dialog.Button1Click();
  });
  dialog.ShowModal();
  check(area.contains(dialog_outer), "the dialog " + Text(dialog_outer) + " leaves " + Text(area));
  std::_Exit(failed ? 1 : 0);
}

TEST(WindowPlacementTest, BothWindowsStayOnASmallScreenAtScale2) {
  const TempDir temp;
  const std::string config = temp.path() + "/screen.json";
  std::ofstream(config) << R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280,)"
                        << R"( "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                        << R"( "dpr": 1}]})";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  setenv("QT_SCALE_FACTOR", "2", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckBothWindows(), testing::ExitedWithCode(0), "");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("QT_SCALE_FACTOR");
}

}  // namespace
}  // namespace tallyfix
