// Creating folders and copying files, reporting only whether it worked.
#ifndef TALLYFIX_PLATFORM_FILE_OPERATIONS_H_
#define TALLYFIX_PLATFORM_FILE_OPERATIONS_H_

#include <string>

#include "platform/directory_handle.h"

namespace tallyfix::platform {

// Creates the directory `name` in folder with the system's default access
// for a new folder.
bool MakeDirectory(const DirectoryHandle& folder, const std::string& name);
// The same for a path.
bool MakeDirectory(const std::string& path);

// Copies the regular file `source_name` of source_folder to `target_name` in
// target_folder, replacing a file of that name. The data goes to a temporary
// file beside the target first and is then renamed over it, so the target
// never holds a partial copy; a temporary that needs a name is called
// "<target_name>.tallyfix-copy-<process id>", visible, and removed on
// failure. The copy grants what the source grants and never more (on POSIX
// systems through its group, mode and access control list), and keeps the
// modification time and the unwritten ranges of a sparse file. Fails for
// anything but an ordinary file (never blocks on a pipe or a device) and
// when the target is the source itself.
bool CopyFileReplacing(const DirectoryHandle& source_folder, const std::string& source_name,
                       const DirectoryHandle& target_folder, const std::string& target_name);
// The same for two paths.
bool CopyFileReplacing(const std::string& source, const std::string& target);

// Removes, from the work folder `work_folder_name` of folder, the copy
// temporaries that runs which are gone left there when they were killed:
// only files provably made by us and no longer written, and never through a
// link; and the empty folders a killed run's look at the work folder left,
// which have no rights at all, unlike any folder of the user's.
void RemoveStaleTemporaries(const DirectoryHandle& folder, const std::string& work_folder_name);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_FILE_OPERATIONS_H_
