/*
 * Checks how a name is cut at its first run of digits and how a number is added to that run.
 * SplitAtNumber is tested first with chosen names, then against CodePage::KindAt on every short
 * name of a small alphabet. RenumberName is then checked for its results, for texts that do not
 * convert and for sums that leave the 32-bit range.
 */
#include "engine/name_split.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/errors.h"

namespace tallyfix {
namespace {

// A byte in either range is a lead byte and takes the next one as its trail, so 0x82 0x31 is one
// character although 0x31 alone is the digit 1.
const CodePage kShiftJis = CodePage::DoubleByte({{0x81, 0x9F}, {0xE0, 0xFC}});
const CodePage kSingle = CodePage::SingleByte();

// Literals are broken after a hex escape, as in "\x5E" "01.jpg", because the escape would
// otherwise take the hex digits that follow into itself.
TEST(SplitAtNumberTest, CutsAtTheFirstRunOfDigitBytes) {
  const struct {
    std::string name;
    std::string prefix, digit_run, rest;
    const CodePage* page;
  } cases[] = {
      {"photo01.jpg", "photo", "01", ".jpg", &kSingle},
      {"01abc", "", "01", "abc", &kSingle},
      {"123", "", "123", "", &kSingle},
      {"ver1.2.3", "ver", "1", ".2.3", &kSingle},
      {"x0001y2", "x", "0001", "y2", &kSingle},
      {"readme.txt", "readme.txt", "", "", &kSingle},
      {"", "", "", "", &kSingle},
      {"\x8E\xCA\x90\x5E" "01.jpg", "\x8E\xCA\x90\x5E", "01", ".jpg", &kShiftJis},
      // A digit value in a trail byte neither starts nor continues a run.
      {"\x82\x31" "7", "\x82\x31", "7", "", &kShiftJis},
      {"a1\x82\x32" "3", "a", "1", "\x82\x32" "3", &kShiftJis},
      {"\x82\x31", "\x82\x31", "", "", &kShiftJis},
      // The same bytes on a single-byte system are plain digits.
      {"\x82\x31" "7", "\x82", "17", "", &kSingle},
  };
  for (const auto& c : cases) {
    // The stale values show that the call overwrites all three outputs, also those that end up
    // empty.
    std::string prefix = "stale", rest = "stale", digit_run = "stale";
    SplitAtNumber(c.name, prefix, rest, digit_run, *c.page);
    EXPECT_EQ(prefix, c.prefix) << c.name;
    EXPECT_EQ(digit_run, c.digit_run) << c.name;
    EXPECT_EQ(rest, c.rest) << c.name;
  }
}

TEST(SplitAtNumberTest, AgreesWithByteKindsOnEveryShortShiftJisName) {
  // Every name of up to four bytes over a small alphabet of lead, trail-range
  // and digit bytes: the split's first digit is the first single digit byte.
  const std::string alphabet = "\x81\x9F\xE0" "1a";
  for (int length = 0; length <= 4; ++length) {
    int total = 1;
    for (int i = 0; i < length; ++i) total *= static_cast<int>(alphabet.size());
    // n is read as a number in base 5, lowest digit first, each digit choosing a byte: with length
    // 2, n = 7 gives digits 2 and 1, so 0xE0 then 0x9F. Lengths 0 to 4 make 781 names.
    for (int n = 0; n < total; ++n) {
      std::string name;
      for (int i = 0, k = n; i < length; ++i, k /= static_cast<int>(alphabet.size())) {
        name += alphabet[static_cast<std::size_t>(k) % alphabet.size()];
      }
      // Without a single-byte digit this stays at the name's length, which matches a split that
      // leaves the whole name in the prefix. Testing for '1' is enough, as the alphabet has no
      // other digit.
      std::size_t first = name.size();
      for (std::size_t i = 0; i < name.size(); ++i) {
        if (kShiftJis.KindAt(name, i) == ByteKind::kSingle && name[i] == '1') {
          first = i;
          break;
        }
      }
      std::string prefix, rest, digit_run;
      SplitAtNumber(name, prefix, rest, digit_run, kShiftJis);
      EXPECT_EQ(prefix.size(), first) << n;
      EXPECT_EQ(prefix + digit_run + rest, name);
    }
  }
}

// The width counts digits without the sign: 05 plus -10 is -5, written -05. A longer sum grows, as
// 99 to 100. A run of 16 digits keeps its zeros, but one of 17 loses them and 7 plus 1 becomes a
// bare 8.
TEST(RenumberNameTest, AddsKeepingTheWidth) {
  const struct {
    std::string name, delta, renamed;
  } cases[] = {
      {"photo01.jpg", "10", "photo11.jpg"},
      {"photo01.jpg", "1", "photo02.jpg"},
      {"photo09.jpg", "1", "photo10.jpg"},
      {"a99b", "1", "a100b"},
      {"a05", "-10", "a-05"},
      {"a5", "-5", "a0"},
      {"x0001y2", "1", "x0002y2"},
      {"img7", "$10", "img23"},
      {"img7", " +3", "img10"},
      {"000000000000007", "1", "000000000000008"},
      {std::string(15, '0') + "7", "1", std::string(15, '0') + "8"},
      {std::string(16, '0') + "7", "1", "8"},
      {std::string(19, '0') + "7", "1", "8"},
      {std::string(16, '0') + "7", "-9", "-2"},
      {"n0", "-2147483648", "n-2147483648"},
      {"n0000000000000000", "-2147483648", "n-0000002147483648"},
      {"n2147483647", "0", "n2147483647"},
      {"n1", "-2147483648", "n-2147483647"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RenumberName(c.name, c.delta, kSingle), c.renamed) << c.name << " " << c.delta;
  }
  EXPECT_EQ(RenumberName("\x8E\xCA\x90\x5E" "01.jpg", "1", kShiftJis),
            "\x8E\xCA\x90\x5E" "02.jpg");
}

// A name without digits hands an empty text to the conversion, so its error quotes ''. The row
// with delta 1.5 tells the order apart, since both of its texts would fail.
TEST(RenumberNameTest, ConversionErrorsNameTheTextThatFailed) {
  const struct {
    std::string name, delta, named;
  } cases[] = {
      {"readme.txt", "1", ""},
      {"big2147483648", "1", "2147483648"},
      {"big99999999999999999999", "0", "99999999999999999999"},
      // The delta is converted first, even for a name without digits.
      {"readme.txt", "1.5", "1.5"},
      {"readme.txt", "", ""},
      {"photo01", "abc", "abc"},
  };
  for (const auto& c : cases) {
    try {
      RenumberName(c.name, c.delta, kSingle);
      ADD_FAILURE() << c.name << " " << c.delta;
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), "'" + c.named + "' は整数ではありません") << c.name;
    }
  }
}

// Both numbers convert here and only their sum is too large. The message quotes the digits as the
// name has them, so '0001' keeps its zeros.
TEST(RenumberNameTest, SumsOutsideTheRangeAreErrorsNotWrappedNumbers) {
  const struct {
    std::string name, delta, message;
  } cases[] = {
      {"n2147483647", "1", "'2147483647' に '1' を足すと整数の範囲を超えます"},
      {"n0001", "2147483647", "'0001' に '2147483647' を足すと整数の範囲を超えます"},
  };
  for (const auto& c : cases) {
    try {
      RenumberName(c.name, c.delta, kSingle);
      ADD_FAILURE() << c.name;
    } catch (const SumOutOfRangeError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace tallyfix
