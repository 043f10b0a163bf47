// The character encoding of the user's locale.
#ifndef TALLYFIX_PLATFORM_CODE_SET_H_
#define TALLYFIX_PLATFORM_CODE_SET_H_

#include <string>

namespace tallyfix::platform {

// Takes the locale from the environment and names its encoding ("UTF-8",
// "SHIFT_JIS", "ANSI_X3.4-1968", ...).
std::string LocaleCodeSet();

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_CODE_SET_H_
