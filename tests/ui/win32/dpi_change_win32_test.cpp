// The windows moved to a monitor of another DPI: the system's WM_DPICHANGED
// with the rectangle it suggests, sent as the system sends it.
#include <gtest/gtest.h>

#include <functional>

#include "support/win32_layout.h"
#include "support/win32_window_fixture.h"
#include "ui/win32/command_run.h"

namespace tallyfix::win32_test {
namespace {

using DpiChangeWin32Test = Win32WindowTest;

// Sends window to dpi with the rectangle suggested.
void ChangeDpi(HWND window, int dpi, const Box& suggested) {
  RECT rect{suggested[0], suggested[1], suggested[0] + suggested[2], suggested[1] + suggested[3]};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
}

TEST_F(DpiChangeWin32Test, Form1TakesTheSuggestedRectangleAndItsLayoutAtTheNewDpiAndBack) {
  Open();
  const HWND form = form_->Handle();
  const Box outer = OuterBox(form);
  const Layout before = Form1Layout(*form_);

  ChangeDpi(form, 144, {100, 50, 591, 414});
  EXPECT_EQ(OuterBox(form), (Box{100, 50, 591, 414}));
  EXPECT_EQ(Form1Layout(*form_), Form1At144Dpi());

  ChangeDpi(form, 96, outer);
  EXPECT_EQ(OuterBox(form), outer);
  EXPECT_EQ(Form1Layout(*form_), before);
}

// The suggested rectangle is the system's: its size is what the window's
// frame needs at the new DPI, computed here the same way.
TEST_F(DpiChangeWin32Test, Dalog1AndProgressTakeTheSuggestedRectangleAndTheirLayoutAndBack) {
  Open();
  CommandRun run(form_->Handle(), [] {});
  run.OpenProgress();
  const CommandProgressWindow& progress = *run.ProgressWindow();
  struct Case {
    const char* name;
    HWND window;
    std::function<Layout()> layout;
    Layout at_144;
  };
  for (const Case& c :
       {Case{"Dalog1", dialog_->Handle(), [this] { return Dalog1Layout(*dialog_); },
             Dalog1At144Dpi()},
        Case{"progress", progress.Handle(), [&progress] { return ProgressLayout(progress); },
             ProgressAt144Dpi()}}) {
    SCOPED_TRACE(c.name);
    const Box outer = OuterBox(c.window);
    const Layout before = c.layout();
    const Box& client = c.at_144.at("client");
    const SIZE framed = OuterSize(c.window, client[2], client[3]);
    const Box suggested{40, 30, static_cast<int>(framed.cx), static_cast<int>(framed.cy)};

    ChangeDpi(c.window, 144, suggested);
    EXPECT_EQ(OuterBox(c.window), suggested);
    EXPECT_EQ(c.layout(), c.at_144);

    ChangeDpi(c.window, 96, outer);
    EXPECT_EQ(OuterBox(c.window), outer);
    EXPECT_EQ(c.layout(), before);
  }
}

}  // namespace
}  // namespace tallyfix::win32_test
