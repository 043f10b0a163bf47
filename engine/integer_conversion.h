// Reading a text as a signed 32-bit integer, decimal or hexadecimal.
#ifndef TALLYFIX_ENGINE_INTEGER_CONVERSION_H_
#define TALLYFIX_ENGINE_INTEGER_CONVERSION_H_

#include <cstdint>
#include <string_view>

namespace tallyfix {

// Leading blanks are skipped; then "+"/"-" and decimal digits, or "$", "x",
// "X", "0x", "0X" and up to eight significant hexadecimal digits. Nothing may
// follow. Throws ConversionError naming the whole text otherwise.
std::int32_t StrToInt(std::string_view text);

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_INTEGER_CONVERSION_H_
