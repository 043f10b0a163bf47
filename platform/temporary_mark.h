// The mark a named temporary of ours carries while it exists: a lock held
// for as long as it is written, and an attribute that names the machine's
// boot. A sweep removes only files that carry the attribute and whose lock
// is free, so neither a user's file of a like name nor another run's live
// copy is ever taken for a leftover. POSIX backend only.
#ifndef TALLYFIX_PLATFORM_TEMPORARY_MARK_H_
#define TALLYFIX_PLATFORM_TEMPORARY_MARK_H_

#include <sys/types.h>

namespace tallyfix::platform {

// The mode a named temporary is made with: empty and with only its owner's
// right to write, it is told from a user's file until its mark is on.
mode_t BlankTemporaryMode();

// Locks the open file for writing and marks it as a temporary of ours.
// False when another process holds a lock on it; a volume that takes no
// locks or keeps no attributes leaves the file unmarked, and a sweep never
// removes it.
bool MarkTemporary(int file);

// Takes the mark off once the file is in its place under the target name.
void UnmarkTemporary(int file);

// Removes the entry `name` of folder when it is a regular file of the
// running user with our mark, no other run holds its lock, and it was left
// by a run of this boot, or by another machine more than a day ago. A
// temporary is made blank (empty, in BlankTemporaryMode), then marked; one
// left in between, still blank, goes as well.
void RemoveIfDeadTemporary(int folder, const char* name);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_TEMPORARY_MARK_H_
