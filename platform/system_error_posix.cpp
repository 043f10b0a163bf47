/*
 * Translates errno values through one switch. Several values share a code, so the result cannot be
 * turned back into the errno it came from.
 */
#include <cerrno>

#include "platform/system_error.h"

namespace tallyfix::platform {

int WindowsErrorCode(int errno_value) {
  switch (errno_value) {
    case 0: return 0;
    case ENOENT: return 2;        // ERROR_FILE_NOT_FOUND
    case ENOTDIR: return 3;       // ERROR_PATH_NOT_FOUND
    // The process's own limit and the system-wide one give the same code.
    case EMFILE:
    case ENFILE: return 4;        // ERROR_TOO_MANY_OPEN_FILES
    case EACCES:
    case EPERM:
    case EROFS: return 5;         // ERROR_ACCESS_DENIED
    case ENOMEM: return 8;        // ERROR_NOT_ENOUGH_MEMORY
    // A missing medium, a missing device and a failed transfer all count as a drive that is not
    // ready.
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
    case EIO: return 21;          // ERROR_NOT_READY
    case EBUSY: return 32;        // ERROR_SHARING_VIOLATION
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH: return 53;  // ERROR_BAD_NETPATH
    case EEXIST: return 80;       // ERROR_FILE_EXISTS
    case EINVAL: return 87;       // ERROR_INVALID_PARAMETER
    case ENOSPC: return 112;      // ERROR_DISK_FULL
    case ENOTEMPTY: return 145;   // ERROR_DIR_NOT_EMPTY
    case ENAMETOOLONG: return 206;  // ERROR_FILENAME_EXCED_RANGE
    case ELOOP: return 1921;      // ERROR_CANT_RESOLVE_FILENAME
    case ETIMEDOUT: return 1460;  // ERROR_TIMEOUT
    // An errno without a case still gives a nonzero code, so a failure cannot pass for success.
    default: return 31;           // ERROR_GEN_FAILURE
  }
}

}  // namespace tallyfix::platform
