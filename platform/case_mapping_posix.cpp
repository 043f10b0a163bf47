#include "platform/case_mapping.h"

#include <cctype>
#include <cwctype>

namespace tallyfix::platform {

// The wide mappings take Unicode code points only where wchar_t holds them in
// every locale, as glibc's does.
#ifndef __STDC_ISO_10646__
#error "wchar_t does not hold Unicode code points here"
#endif

unsigned char MapByteCase(unsigned char byte, LetterCase letter_case) {
  const int mapped = letter_case == LetterCase::kUpper ? std::toupper(byte) : std::tolower(byte);
  return static_cast<unsigned char>(mapped);
}

std::uint32_t MapCodePointCase(std::uint32_t code_point, LetterCase letter_case) {
  const auto wide = static_cast<std::wint_t>(code_point);
  const std::wint_t mapped =
      letter_case == LetterCase::kUpper ? std::towupper(wide) : std::towlower(wide);
  return static_cast<std::uint32_t>(mapped);
}

}  // namespace tallyfix::platform
