/*
 * Adds a delta to the first number in a name. SplitAtNumber cuts the name into three parts;
 * RenumberName converts the delta and the digit run, adds them in 64 bits and joins the parts
 * around the new number.
 */
#include "engine/name_split.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/errors.h"
#include "engine/integer_conversion.h"

namespace tallyfix {
namespace {

// Widths above this are written without leading zeros.
constexpr std::size_t kMaxPaddedWidth = 16;

bool IsDigitValue(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// The width counts digits, not the minus sign: 10 at width 3 gives "010", -5 gives "-005". A
// longer number is written whole, so "999" plus 1 becomes "1000".
std::string WriteNumber(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (width <= kMaxPaddedWidth && digits.size() < width) {
    digits.insert(0, width - digits.size(), '0');
  }
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

void SplitAtNumber(std::string_view name, std::string& prefix, std::string& rest,
                   std::string& digit_run, const CodePage& code_page) {
  // A forward walk that steps over lead bytes with their trail byte gives the
  // same kinds as the backward parity rule, in one pass.
  std::size_t start = 0;
  while (start < name.size()) {
    const auto byte = static_cast<unsigned char>(name[start]);
    if (code_page.IsLeadByte(byte)) {
      // A lead byte at the very end carries start past the size, hence the >= in the check after
      // the loop.
      start += 2;
    } else if (IsDigitValue(byte)) {
      break;
    } else {
      ++start;
    }
  }
  if (start >= name.size()) {
    prefix.assign(name);
    digit_run.clear();
    rest.clear();
    return;
  }
  std::size_t end = start + 1;
  while (end < name.size()) {
    const auto byte = static_cast<unsigned char>(name[end]);
    if (code_page.IsLeadByte(byte) || !IsDigitValue(byte)) break;
    ++end;
  }
  prefix.assign(name.substr(0, start));
  digit_run.assign(name.substr(start, end - start));
  rest.assign(name.substr(end));
}

std::string RenumberName(std::string_view name, std::string_view delta_text,
                         const CodePage& code_page) {
  std::string prefix;
  std::string rest;
  std::string digit_run;
  SplitAtNumber(name, prefix, rest, digit_run, code_page);
  // The delta is converted first, so a bad delta is the one reported even when the name has no
  // digits.
  const std::int32_t delta = StrToInt(delta_text);
  // A name without digits gives an empty run, which StrToInt refuses with ConversionError.
  const std::int32_t value = StrToInt(digit_run);
  const std::int64_t sum = std::int64_t{delta} + value;
  if (sum < INT32_MIN || sum > INT32_MAX) throw SumOutOfRangeError(digit_run, delta_text);
  return prefix + WriteNumber(sum, digit_run.size()) + rest;
}

}  // namespace tallyfix
