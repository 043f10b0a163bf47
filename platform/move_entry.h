// Moving an entry to another name in its directory without replacing anything.
#ifndef TALLYFIX_PLATFORM_MOVE_ENTRY_H_
#define TALLYFIX_PLATFORM_MOVE_ENTRY_H_

#include <string>

#include "platform/directory_handle.h"

namespace tallyfix::platform {

// Moves the entry (file or folder) `from` of folder to the name `to` there.
// An entry that already has the name `to` is never replaced: the move fails,
// unless that entry is `from` itself seen through a file system that ignores
// case, where the name then changes its case through the visible
// intermediate name "<from>.tallyfix-<pid>". Should both the second step and
// the way back fail, the entry keeps that intermediate name. Returns whether
// the entry now has the name `to`.
bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to);

// The same for two paths in one directory; relative paths are resolved
// against the current directory.
bool MoveEntry(const std::string& from, const std::string& to);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_MOVE_ENTRY_H_
