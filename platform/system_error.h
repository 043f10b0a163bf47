// POSIX backend only: translation of errno values to the Windows error codes
// of the same meaning, the numbering the error messages follow.
#ifndef TALLYFIX_PLATFORM_SYSTEM_ERROR_H_
#define TALLYFIX_PLATFORM_SYSTEM_ERROR_H_

namespace tallyfix::platform {

// The Windows error code of the same meaning as the given errno value.
int WindowsErrorCode(int errno_value);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_SYSTEM_ERROR_H_
