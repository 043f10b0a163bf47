// The windows on a screen of 144 DPI, where scripts/wine-tests runs these
// tests: every designed position, size and font height times one and a half.
#include <gtest/gtest.h>

#include <string>

#include "support/win32_layout.h"
#include "support/win32_program.h"
#include "support/win32_window_fixture.h"
#include "ui/win32/command_run.h"

namespace tallyfix::win32_test {
namespace {

class HighDpiWin32Test : public Win32WindowTest {
 protected:
  void SetUp() override {
    if (!OnScreen(1024, 768, 144)) {
      GTEST_SKIP() << "needs a screen of 1024x768 at 144 DPI, as scripts/wine-tests makes one";
    }
  }
};

TEST_F(HighDpiWin32Test, Form1OpensAtItsDesignedRectangleAndLayoutTimesOneAndAHalf) {
  Open();
  EXPECT_EQ(OuterBox(form_->Handle()), (Box{428, 248, 591, 414}));
  EXPECT_EQ(Form1Layout(*form_), Form1At144Dpi());
}

TEST_F(HighDpiWin32Test, Dalog1AndTheProgressWindowAreTheirDesignedSizesTimesOneAndAHalf) {
  Open();
  EXPECT_EQ(Dalog1Layout(*dialog_), Dalog1At144Dpi());

  CommandRun run(form_->Handle(), [] {});
  run.OpenProgress();
  EXPECT_EQ(ProgressLayout(*run.ProgressWindow()), ProgressAt144Dpi());
}

// On its own, from its start: the designed place is found at the screen's DPI.
TEST_F(HighDpiWin32Test, TallyfixExeLaysItselfOutAtTheScreensDpi) {
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram(temp_.path(), process)) << "cannot start " << TALLYFIX_PROGRAM;
  const StartedProgram started(process);
  const HWND form = MainWindowOf(process.dwProcessId);
  ASSERT_NE(form, nullptr);

  EXPECT_EQ(OuterBox(form), (Box{428, 248, 591, 414}));
  EXPECT_EQ(BoxIn(GetDlgItem(form, TForm1::kPMBtnId)), (Box{228, 296, 98, 38}));
  EXPECT_EQ(SendMessageW(GetDlgItem(form, TForm1::kFileListBox1Id), LB_GETITEMHEIGHT, 0, 0), 24);
  PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace tallyfix::win32_test
