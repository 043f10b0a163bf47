/*
 * Parses a spin edit's text, adds a step and prints the clamped result.
 */
#include "ui/core/spin_value.h"

#include <algorithm>
#include <limits>

#include "engine/errors.h"
#include "engine/integer_conversion.h"

namespace tallyfix {

std::int32_t SpinValue(std::string_view text) {
  try {
    return StrToInt(text);
  } catch (const ConversionError&) {
    return 0;
  }
}

std::string SteppedText(std::string_view text, std::int32_t delta) {
  // Adding in 64 bits keeps the sum from overflowing before the clamp: 2147483647 plus 1 stays
  // 2147483647.
  const std::int64_t value = std::clamp<std::int64_t>(std::int64_t{SpinValue(text)} + delta,
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max());
  return std::to_string(value);
}

}  // namespace tallyfix
