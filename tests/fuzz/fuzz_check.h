// Stops a fuzz run on a broken property, naming it and the input.
#ifndef TALLYFIX_TESTS_FUZZ_FUZZ_CHECK_H_
#define TALLYFIX_TESTS_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tallyfix::fuzz {

// libFuzzer keeps the input of any abort as a crash artifact.
// The context names what the input was run with (a code page, a case).
inline void Check(bool holds, const char* property, std::string_view input,
                  const char* context = "") {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s %s\ninput (%zu bytes):", property, context,
               input.size());
  for (const char c : input) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}

// The conversion error's message for a text as what() gives it: a C string,
// so a zero byte in the text ends it.
inline std::string ConversionWhat(std::string_view text) {
  // Appended piece by piece: GCC 12 warns (-Wrestrict) on "'" + string under
  // the fortified build.
  std::string message = "'";
  message.append(text);
  message.append("' は整数ではありません");
  return message.substr(0, message.find('\0'));
}

}  // namespace tallyfix::fuzz

#endif  // TALLYFIX_TESTS_FUZZ_FUZZ_CHECK_H_
