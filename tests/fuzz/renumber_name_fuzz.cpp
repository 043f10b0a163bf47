// RenumberName on every code page against the written-out rule: the sum goes
// back with "%.*d" at the run's width (no padding above 16), a text that is no
// integer is named by the error, and a sum outside 32 bits is an error, never
// a wrapped number. The input is the delta text, a line feed, then the name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "code_pages.h"
#include "engine/errors.h"
#include "engine/integer_conversion.h"
#include "engine/name_split.h"
#include "fuzz_check.h"

namespace tallyfix::fuzz {
namespace {

constexpr int kMaxPaddedWidth = 16;

std::optional<std::int32_t> Converted(std::string_view text) {
  try {
    return StrToInt(text);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

// The run's value, or nothing above 2147483647.
std::optional<std::int64_t> RunValue(std::string_view digit_run) {
  std::int64_t value = 0;
  for (const char digit : digit_run) {
    value = value * 10 + (digit - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return value;
}

std::string Written(std::int32_t sum, std::size_t width) {
  char text[64];
  const int precision = width <= kMaxPaddedWidth ? static_cast<int>(width) : 1;
  std::snprintf(text, sizeof text, "%.*d", precision, sum);
  return text;
}

void CheckRenumber(const NamedCodePage& code_page, std::string_view name,
                   std::string_view delta_text, std::string_view input) {
  const char* context = code_page.name;
  std::string prefix;
  std::string rest;
  std::string digit_run;
  SplitAtNumber(name, prefix, rest, digit_run, code_page.page);

  // What must come out, in the order the conversions run.
  std::optional<std::string> failure;  // the message of a conversion error
  std::optional<std::string> renamed;
  bool out_of_range = false;
  const std::optional<std::int32_t> delta = Converted(delta_text);
  const std::optional<std::int64_t> value = RunValue(digit_run);
  if (!delta) {
    failure = ConversionWhat(delta_text);
  } else if (digit_run.empty() || !value) {
    failure = ConversionWhat(digit_run);
  } else if (const std::int64_t sum = *delta + *value; sum < INT32_MIN || sum > INT32_MAX) {
    out_of_range = true;
  } else {
    renamed = prefix + Written(static_cast<std::int32_t>(sum), digit_run.size()) + rest;
  }

  try {
    const std::string result = RenumberName(name, delta_text, code_page.page);
    Check(renamed.has_value(), "renamed where it must fail", input, context);
    Check(result == *renamed, "new name differs from the rule", input, context);
  } catch (const SumOutOfRangeError&) {
    Check(out_of_range, "out-of-range error for a sum that fits", input, context);
  } catch (const ConversionError& error) {
    Check(failure.has_value(), "conversion error where none is due", input, context);
    Check(error.what() == *failure, "conversion error names the wrong text", input, context);
  }
}

}  // namespace
}  // namespace tallyfix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = std::min(input.find('\n'), input.size());
  const std::string_view delta_text = input.substr(0, line_end);
  const std::string_view name = input.substr(std::min(line_end + 1, input.size()));
  for (const auto& code_page : tallyfix::fuzz::kCodePages) {
    tallyfix::fuzz::CheckRenumber(code_page, name, delta_text, input);
  }
  return 0;
}
