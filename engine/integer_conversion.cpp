/*
 * Parses a text in two stages. Parse skips leading spaces, picks the base from the prefix and
 * passes the remaining digits to ParseHex or ParseDecimal. These report bad input as nullopt,
 * which StrToInt alone turns into an exception.
 */
#include "engine/integer_conversion.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/errors.h"
#include "platform/byte_text.h"

namespace tallyfix {
namespace {

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Leading zeros are not counted, so "$0000000012" is accepted as 18.
    if (significant > 0 || digit != 0) ++significant;
    if (significant > 8) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  // Eight digits fill all 32 bits, so "$FFFFFFFF" becomes -1.
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  // The negative range reaches one further. Checking after each digit keeps value small enough
  // that the next step cannot overflow 64 bits.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> Parse(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') return ParseHex(rest.substr(1));
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    return ParseHex(rest.substr(2));
  }
  const bool negative = rest[0] == '-';
  // A sign leads to decimal only: "-$10" is refused at the "$".
  if (rest[0] == '-' || rest[0] == '+') rest.remove_prefix(1);
  return ParseDecimal(rest, negative);
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = Parse(text)) return *value;
  throw ConversionError(text);
}

}  // namespace tallyfix
