// StrToInt against a model of its rules built as a transition table: both must
// accept the same texts with the same value, and refuse the rest with the
// conversion error naming the whole text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/errors.h"
#include "engine/integer_conversion.h"
#include "fuzz_check.h"

namespace tallyfix::fuzz {
namespace {

enum Class { kSpace, kPlus, kMinus, kZero, kDigit, kHexLetter, kX, kDollar, kOther, kClasses };
// kLead: at the start or after spaces; kZeroOnly: a first "0", which "x" may
// follow; kPrefix: after "$", "x", "X", "0x", "0X"; kNo: refused.
enum State { kLead, kSign, kZeroOnly, kDec, kPrefix, kHex, kNo, kStates };

// clang-format off
constexpr State kNext[kStates][kClasses] = {
    //             " "    "+"    "-"    "0"        1-9   a-f A-F  x X      "$"      other
    /*lead*/     {kLead, kSign, kSign, kZeroOnly, kDec, kNo,     kPrefix, kPrefix, kNo},
    /*sign*/     {kNo,   kNo,   kNo,   kDec,      kDec, kNo,     kNo,     kNo,     kNo},
    /*zero*/     {kNo,   kNo,   kNo,   kDec,      kDec, kNo,     kPrefix, kNo,     kNo},
    /*decimal*/  {kNo,   kNo,   kNo,   kDec,      kDec, kNo,     kNo,     kNo,     kNo},
    /*prefix*/   {kNo,   kNo,   kNo,   kHex,      kHex, kHex,    kNo,     kNo,     kNo},
    /*hex*/      {kNo,   kNo,   kNo,   kHex,      kHex, kHex,    kNo,     kNo,     kNo},
    /*refused*/  {kNo,   kNo,   kNo,   kNo,       kNo,  kNo,     kNo,     kNo,     kNo},
};
// clang-format on

Class ClassOf(char c) {
  if (c == ' ') return kSpace;
  if (c == '+') return kPlus;
  if (c == '-') return kMinus;
  if (c == '0') return kZero;
  if (c >= '1' && c <= '9') return kDigit;
  if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return kHexLetter;
  if (c == 'x' || c == 'X') return kX;
  if (c == '$') return kDollar;
  return kOther;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

std::optional<std::int32_t> Model(std::string_view text) {
  State state = kLead;
  bool negative = false;
  std::uint64_t decimal = 0;  // stops growing once past every limit
  std::uint32_t hex = 0;
  int significant_hex_digits = 0;
  for (const char c : text) {
    const Class kind = ClassOf(c);
    state = kNext[state][kind];
    if (state == kNo) return std::nullopt;
    if (state == kSign) negative = kind == kMinus;
    if (state == kZeroOnly || state == kDec) {
      decimal = decimal * 10 + static_cast<std::uint64_t>(DigitValue(c));
      if (decimal > 2147483648ULL) decimal = 2147483649ULL;
    }
    if (state == kHex) {
      if (significant_hex_digits > 0 || kind != kZero) ++significant_hex_digits;
      hex = (hex << 4) | static_cast<std::uint32_t>(DigitValue(c));
    }
  }
  switch (state) {
    case kZeroOnly:
    case kDec:
      if (decimal > (negative ? 2147483648ULL : 2147483647ULL)) return std::nullopt;
      return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(decimal)
                                                : static_cast<std::int64_t>(decimal));
    case kHex:
      if (significant_hex_digits > 8) return std::nullopt;
      return static_cast<std::int32_t>(hex);
    default: return std::nullopt;
  }
}

}  // namespace
}  // namespace tallyfix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tallyfix::fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = tallyfix::fuzz::Model(text);
  try {
    const std::int32_t value = tallyfix::StrToInt(text);
    Check(expected.has_value(), "accepted a text the rules refuse", text);
    Check(value == *expected, "value differs from the rules", text);
  } catch (const tallyfix::ConversionError& error) {
    Check(!expected.has_value(), "refused a text the rules accept", text);
    Check(error.what() == tallyfix::fuzz::ConversionWhat(text),
          "error does not name the whole text", text);
  }
  return 0;
}
