// Form1 moved to a monitor of another DPI: the system's WM_DPICHANGED with
// the rectangle it suggests, sent as the system sends it.
#include <gtest/gtest.h>

#include "support/win32_layout.h"
#include "support/win32_window_fixture.h"

namespace tallyfix::win32_test {
namespace {

using DpiChangeWin32Test = Win32WindowTest;

TEST_F(DpiChangeWin32Test, Form1TakesTheSuggestedRectangleAndItsLayoutAtTheNewDpiAndBack) {
  Open();
  const HWND form = form_->Handle();
  const Box outer = OuterBox(form);
  const Layout before = Form1Layout(*form_);

  RECT suggested{100, 50, 100 + 591, 50 + 414};
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(OuterBox(form), (Box{100, 50, 591, 414}));
  EXPECT_EQ(Form1Layout(*form_), Form1At144Dpi());

  suggested = RECT{outer[0], outer[1], outer[0] + outer[2], outer[1] + outer[3]};
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(OuterBox(form), outer);
  EXPECT_EQ(Form1Layout(*form_), before);
}

}  // namespace
}  // namespace tallyfix::win32_test
