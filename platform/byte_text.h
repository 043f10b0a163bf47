// Small rules on byte strings every layer uses: ASCII case, hexadecimal
// digits, splitting at a separator. No system call and no locale.
#ifndef TALLYFIX_PLATFORM_BYTE_TEXT_H_
#define TALLYFIX_PLATFORM_BYTE_TEXT_H_

#include <algorithm>
#include <string_view>
#include <vector>

namespace tallyfix {

// The ASCII letters in the other case; every other byte as it is.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value of a hexadecimal digit in either case; -1 for any other byte.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The non-empty pieces of text between separators, in order.
inline std::vector<std::string_view> SplitNonEmpty(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace tallyfix

#endif  // TALLYFIX_PLATFORM_BYTE_TEXT_H_
