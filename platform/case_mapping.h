// Case mapping of single bytes and of Unicode characters by the system's code
// page and the user's locale.
#ifndef TALLYFIX_PLATFORM_CASE_MAPPING_H_
#define TALLYFIX_PLATFORM_CASE_MAPPING_H_

#include <cstdint>

namespace tallyfix::platform {

enum class LetterCase { kUpper, kLower };

// The byte in the given case by the locale's single-byte case rules; a byte
// that is no letter of the locale's code page comes back unchanged.
unsigned char MapByteCase(unsigned char byte, LetterCase letter_case);

// The Unicode code point in the given case by the locale's case rules; a code
// point without a simple mapping comes back unchanged.
std::uint32_t MapCodePointCase(std::uint32_t code_point, LetterCase letter_case);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_CASE_MAPPING_H_
