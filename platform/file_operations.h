// Creating folders and copying files, reporting only whether it worked.
#ifndef TALLYFIX_PLATFORM_FILE_OPERATIONS_H_
#define TALLYFIX_PLATFORM_FILE_OPERATIONS_H_

#include <string>

namespace tallyfix::platform {

// Creates a directory with the default permissions (less the umask).
bool MakeDirectory(const std::string& path);

// Copies a regular file to target, replacing a file of that name. The data
// goes to a temporary file in the target's folder first and is then renamed
// over the target, so the target never holds a partial copy. Keeps the mode
// and the modification time. Fails for anything but a regular file (never
// blocks on a FIFO or device) and when target is the source itself.
bool CopyFileReplacing(const std::string& source, const std::string& target);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_FILE_OPERATIONS_H_
