/*
 * Holds StrToInt to two tables: texts with the 32-bit value each must give, and texts that must
 * end in a ConversionError. A new form needs only a row in the table it belongs to.
 */
#include "engine/integer_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/errors.h"

namespace tallyfix {
namespace {

// Hex digits fill the 32 bits as they stand, so $FFFFFFFF is -1, while decimal 2147483648 is
// refused as one past the maximum. Leading zeros do not count towards the size.
TEST(StrToIntTest, AcceptedForms) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"0", 0},
      {"10", 10},
      {"+7", 7},
      {"-3", -3},
      {"   42", 42},
      {"007", 7},
      {"-0000000000000000000012", -12},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"0x10", 16},
      {"0Xff", 255},
      {"  $aBc", 0xABC},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$7FFFFFFF", 2147483647},
      {"$000000000000FFFFFFFF", -1},
      {"0x0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToIntTest, RefusedFormsNameTheWholeText) {
  const char* const cases[] = {
      "",          "   ",        "+",          "-",          "- 1",       "1 ",
      "1.5",       "abc",        "12a",        "$",          "0x",        "x",
      "-$10",      "+0x10",      "-x1",        "2147483648", "-2147483649",
      "$100000000", "0x1FFFFFFFF", "\t1",       "1\n",        "00x5",      "１",
  };
  for (const char* text : cases) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConversionError& error) {
      // The message quotes the text unchanged, so a text of three spaces keeps all three.
      EXPECT_EQ(error.what(), "'" + std::string(text) + "' は整数ではありません");
    }
  }
}

}  // namespace
}  // namespace tallyfix
