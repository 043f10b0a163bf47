// Cutting a name at its first run of digits, and renumbering that run.
#ifndef TALLYFIX_ENGINE_NAME_SPLIT_H_
#define TALLYFIX_ENGINE_NAME_SPLIT_H_

#include <string>
#include <string_view>

#include "engine/code_page.h"

namespace tallyfix {

// prefix + digit_run + rest == name; digit_run is the first run of single-byte
// digits (empty when there is none, and then prefix is the whole name).
void SplitAtNumber(std::string_view name, std::string& prefix, std::string& rest,
                   std::string& digit_run, const CodePage& code_page = CodePage::System());

// The name with delta added to its first digit run, keeping the run's width
// with leading zeros (widths above 16 are not padded). Throws ConversionError
// for a delta or run that is not an integer, SumOutOfRangeError when the sum
// leaves the signed 32-bit range.
std::string RenumberName(std::string_view name, std::string_view delta_text,
                         const CodePage& code_page = CodePage::System());

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_NAME_SPLIT_H_
