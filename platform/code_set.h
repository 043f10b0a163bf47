// The system's code page: what the engine needs of it (its kind and the
// lead-byte ranges of a double-byte one) and its name for display decoding.
#ifndef TALLYFIX_PLATFORM_CODE_SET_H_
#define TALLYFIX_PLATFORM_CODE_SET_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyfix::platform {

enum class CodePageKind { kSingleByte, kUtf8, kDoubleByte };

struct CodePageFacts {
  CodePageKind kind = CodePageKind::kSingleByte;
  // Inclusive ranges of lead bytes; empty unless kDoubleByte.
  std::vector<std::pair<unsigned char, unsigned char>> lead_ranges;
};

// The code page the system's names are written in, as the system reports it.
// A double-byte code page the platform cannot describe is reported as single
// byte.
CodePageFacts SystemCodePage();

// What a locale's encoding name stands for ("UTF-8", "Shift_JIS", "EUC-JP",
// ...); case, "-" and "_" do not matter. Unknown names are single byte.
CodePageFacts CodePageOfCodeSet(std::string_view code_set);

// The name of that encoding for decoding names into text ("UTF-8",
// "SHIFT_JIS", "ANSI_X3.4-1968", ...).
std::string LocaleCodeSet();

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_CODE_SET_H_
