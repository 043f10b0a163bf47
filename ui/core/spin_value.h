// What one step of the spin edit's buttons or arrow keys makes of its text.
#ifndef TALLYFIX_UI_CORE_SPIN_VALUE_H_
#define TALLYFIX_UI_CORE_SPIN_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tallyfix {

// The text's value; text that is no integer counts as 0.
std::int32_t SpinValue(std::string_view text);

// The value plus delta, stopping at the 32-bit limits, in decimal.
std::string SteppedText(std::string_view text, std::int32_t delta);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_SPIN_VALUE_H_
