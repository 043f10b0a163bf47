/*
 * Asks Windows for the upper or lower case of one byte or one code point, using the CharUpperBuff
 * and CharLowerBuff calls, which change a buffer in place. Bytes go through the ANSI form; code
 * points go out as one or two UTF-16 units and are put together again afterwards.
 */
#include "platform/case_mapping.h"

#include <windows.h>

namespace tallyfix::platform {

unsigned char MapByteCase(unsigned char byte, LetterCase letter_case) {
  char buffer[1] = {static_cast<char>(byte)};
  if (letter_case == LetterCase::kUpper) {
    CharUpperBuffA(buffer, 1);
  } else {
    CharLowerBuffA(buffer, 1);
  }
  return static_cast<unsigned char>(buffer[0]);
}

// Mapped as UTF-16; a code point whose mapping has another length, or that is
// no character, comes back as it is.
std::uint32_t MapCodePointCase(std::uint32_t code_point, LetterCase letter_case) {
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) return code_point;
  wchar_t units[2];
  DWORD length = 1;
  if (code_point < 0x10000) {
    units[0] = static_cast<wchar_t>(code_point);
  } else {
    // Above 0xFFFF the offset's upper ten bits go into the high surrogate and its lower ten into
    // the low one: 0x10428 has offset 0x428 and becomes 0xD801 0xDC28.
    const std::uint32_t offset = code_point - 0x10000;
    units[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
    length = 2;
  }
  if (letter_case == LetterCase::kUpper) {
    CharUpperBuffW(units, length);
  } else {
    CharLowerBuffW(units, length);
  }
  if (length == 1) {
    const std::uint32_t mapped = units[0];
    return mapped >= 0xD800 && mapped <= 0xDFFF ? code_point : mapped;
  }
  if (units[0] < 0xD800 || units[0] > 0xDBFF || units[1] < 0xDC00 || units[1] > 0xDFFF) {
    return code_point;
  }
  return 0x10000 + ((static_cast<std::uint32_t>(units[0]) - 0xD800) << 10) +
         (static_cast<std::uint32_t>(units[1]) - 0xDC00);
}

}  // namespace tallyfix::platform
