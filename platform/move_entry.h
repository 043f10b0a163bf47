// Moving an entry to another name in its directory without replacing anything.
#ifndef TALLYFIX_PLATFORM_MOVE_ENTRY_H_
#define TALLYFIX_PLATFORM_MOVE_ENTRY_H_

#include <string>

namespace tallyfix::platform {

// Moves the entry (file or folder) at path `from` to path `to` in the same
// directory; relative paths are resolved against the current directory. An
// entry that already has the name `to` is never replaced: the move fails,
// unless that entry is `from` itself seen through a file system that ignores
// case, where the name then changes its case. Returns whether the entry now
// has the name `to`.
bool MoveEntry(const std::string& from, const std::string& to);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_MOVE_ENTRY_H_
