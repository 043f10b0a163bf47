// What a step of the spin edit makes of its text, as every front end steps it.
#include "ui/core/spin_value.h"

#include <gtest/gtest.h>

namespace tallyfix {
namespace {

TEST(SteppedTextTest, StepsTheValueTextThatIsNoIntegerCountingAsZero) {
  EXPECT_EQ(SteppedText("5", 1), "6");
  EXPECT_EQ(SteppedText("abc", 1), "1");
  EXPECT_EQ(SteppedText("", -1), "-1");
  EXPECT_EQ(SteppedText("$10", 1), "17");
  EXPECT_EQ(SteppedText("2147483647", 1), "2147483647");
  EXPECT_EQ(SteppedText("-2147483648", -1), "-2147483648");
}

}  // namespace
}  // namespace tallyfix
