#include "platform/directory_handle.h"

namespace tallyfix::platform {

// A folder is held without the share right to delete, so no one removes it
// while it is open.
bool DirectoryHandle::Removed() const { return !valid(); }

}  // namespace tallyfix::platform
