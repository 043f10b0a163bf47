// The windows on a screen smaller than Form1 at its designed place, 640×400
// at 144 DPI, where scripts/wine-tests runs these tests: each window is
// moved just enough to be inside the work area, or to keep its top-left
// corner inside where it is the larger.
#include <gtest/gtest.h>

#include "support/win32_layout.h"
#include "support/win32_window_fixture.h"
#include "ui/win32/command_run.h"

namespace tallyfix::win32_test {
namespace {

class SmallScreenWin32Test : public Win32WindowTest {
 protected:
  void SetUp() override {
    if (!OnScreen(640, 400, 144)) {
      GTEST_SKIP() << "needs a screen of 640x400 at 144 DPI, as scripts/wine-tests makes one";
    }
  }
  // Right and bottom edges, to compare with the screen's.
  static Box Edges(const Box& outer) {
    return {outer[0], outer[1], outer[0] + outer[2], outer[1] + outer[3]};
  }
};

// Designed at 428, 248, and 591 × 414 at this DPI: taller than the screen.
TEST_F(SmallScreenWin32Test, Form1MovesLeftJustEnoughAndKeepsItsTopInside) {
  Open();
  EXPECT_EQ(OuterBox(form_->Handle()), (Box{49, 0, 591, 414}));
}

TEST_F(SmallScreenWin32Test, Dalog1OpensInsideAndComesBackInsideAfterBeingLeftPartlyOutside) {
  Open();
  Box first;
  probe_.Post([&] {
    first = Edges(OuterBox(dialog_->Handle()));
    SetWindowPos(dialog_->Handle(), nullptr, 500, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  });
  PostMessageW(dialog_->Button1, BM_CLICK, 0, 0);
  Click(form_->PMBtn);
  Box second;
  probe_.Post([&] { second = Edges(OuterBox(dialog_->Handle())); });
  PostMessageW(dialog_->Button1, BM_CLICK, 0, 0);
  Click(form_->PMBtn);

  ASSERT_EQ(first.size(), 4u);
  EXPECT_GE(first[0], 0);
  EXPECT_GE(first[1], 0);
  EXPECT_LE(first[2], 640);
  EXPECT_LE(first[3], 400);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[2], 640);
  EXPECT_EQ(second[3], 400);
}

TEST_F(SmallScreenWin32Test, TheProgressWindowOverAForm1DraggedPartlyOffTheScreenStaysInside) {
  Open();
  SetWindowPos(form_->Handle(), nullptr, -400, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CommandRun run(form_->Handle(), [] {});
  run.OpenProgress();
  const Box progress = Edges(OuterBox(run.ProgressWindow()->Handle()));
  EXPECT_EQ(progress[0], 0);
  EXPECT_EQ(progress[3], 400);
}

}  // namespace
}  // namespace tallyfix::win32_test
