// Translation of the operating system's error numbers to Windows error codes.
#ifndef TALLYFIX_PLATFORM_SYSTEM_ERROR_H_
#define TALLYFIX_PLATFORM_SYSTEM_ERROR_H_

namespace tallyfix::platform {

// The Windows error code of the same meaning as the given errno value.
int WindowsErrorCode(int errno_value);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_SYSTEM_ERROR_H_
