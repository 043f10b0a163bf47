/*
 * Maps an encoding name to a kind of code page and, for a double-byte one, its lead-byte ranges,
 * by folding the spelling and comparing it with fixed names.
 */
#include <string>
#include <string_view>

#include "platform/byte_text.h"
#include "platform/code_set.h"

namespace tallyfix::platform {

// The name is compared in upper case without "-" and "_": "Shift_JIS" is
// "SHIFTJIS".
CodePageFacts CodePageOfCodeSet(std::string_view code_set) {
  std::string bare;
  for (const char c : code_set) {
    if (c != '-' && c != '_') bare += AsciiUpper(c);
  }
  if (bare == "UTF8") return {CodePageKind::kUtf8, {}};
  if (bare == "SHIFTJIS" || bare == "SJIS" || bare == "CP932" || bare == "WINDOWS31J") {
    return {CodePageKind::kDoubleByte, {{0x81, 0x9F}, {0xE0, 0xFC}}};
  }
  if (bare == "GBK" || bare == "GB2312" || bare == "CP936" || bare == "EUCKR" || bare == "CP949" ||
      bare == "BIG5" || bare == "CP950" || bare == "BIG5HKSCS") {
    return {CodePageKind::kDoubleByte, {{0x81, 0xFE}}};
  }
  // Both ends of a range are included, so the first pair stands for the single byte 0x8E.
  if (bare == "EUCJP") return {CodePageKind::kDoubleByte, {{0x8E, 0x8E}, {0xA1, 0xFE}}};
  // The defaults mean single byte with no lead ranges; an empty name ends here too.
  return {};
}

}  // namespace tallyfix::platform
