// Moves within one folder that never replace another entry, on volumes with
// and without a no-replace rename or hard links, and what they need to tell
// entries apart. POSIX backend only.
#ifndef TALLYFIX_PLATFORM_NO_REPLACE_MOVE_POSIX_H_
#define TALLYFIX_PLATFORM_NO_REPLACE_MOVE_POSIX_H_

#include <string>

namespace tallyfix::platform {

class ChangeRecord;

// Whether folder is on a FUSE volume: there the kernel keeps look-ups for a
// while, and a driver may give each spelling of a name its own inode number.
bool IsFuseVolume(int folder);

// Whether the two names are one entry: the same inode, or on a FUSE volume,
// which may number each name apart and (sshfs) count no links, two files
// alike in every attribute and every byte.
bool AreOneEntry(int folder, const std::string& first, const std::string& second);

// Moves `from` to `to`: 0 or the errno of the failure, EEXIST when the volume
// answers to `to`. Where that takes two steps (a link, then an unlink) or a
// look before the rename, the record is committed first, and a record that
// cannot be written refuses the move (EPERM). record may be null.
int MoveWithoutReplacing(int folder, const std::string& from, const std::string& to,
                         ChangeRecord* record);

// The same once the entry has left every name `to` could stand for, through
// a name of its own (`from`): anything the volume still answers to under `to`
// is another entry, unless a fresh listing of the folder, folded by the
// widest rule, holds no other name that `to` may stand for; only then was
// the answer a look-up kept from before, and the entry takes the name.
int MoveOntoFreeName(int folder, const std::string& from, const std::string& to,
                     ChangeRecord* record);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_NO_REPLACE_MOVE_POSIX_H_
