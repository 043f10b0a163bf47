#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/change_record.h"
#include "platform/intermediate_names.h"
#include "platform/move_entry.h"
#include "platform/no_replace_move_posix.h"
#include "platform/path_parts.h"

namespace tallyfix::platform {
namespace {

// Whether `to` names the entry `from` itself. Off FUSE inode numbers are the
// entries' own, so the inode tells; a volume may also match names that
// differ in more than ASCII case (Unicode normalization on ZFS).
bool IsSameEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
                 MoveStandIn& stand_in) {
  if (const std::optional<bool> answer = stand_in.IsSameEntry(folder, from, to)) return *answer;
  struct stat first {};
  struct stat second {};
  const int fd = folder.descriptor();
  return fstatat(fd, from.c_str(), &first, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(fd, to.c_str(), &second, AT_SYMLINK_NOFOLLOW) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A file system that ignores case finds the entry itself under the new name,
// so the name goes through an intermediate name; when the second step fails
// the entry gets its original name back. The intermediate name is visible and
// holds the original one (or its start), so an interruption never hides the
// entry, and the record names it, so the next start puts it right.
bool ChangeCaseThroughIntermediateName(const DirectoryHandle& handle, const std::string& from,
                                       const std::string& to, MoveStandIn& stand_in,
                                       ChangeRecord* record) {
  if (record != nullptr && !record->Commit()) return false;
  const int folder = handle.descriptor();
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string intermediate = CaseIntermediateName(from, attempt);
    if (attempt > 0 && record != nullptr && !record->NoteIntermediate({from, intermediate, to})) {
      return false;
    }
    const int error = MoveWithoutReplacing(folder, from, intermediate, record);
    if (error == EEXIST) continue;
    if (error != 0) return false;
    stand_in.AfterFirstStep(handle, intermediate);
    if (MoveOntoFreeName(folder, intermediate, to, record) == 0) return true;
    MoveOntoFreeName(folder, intermediate, from, record);
    return false;
  }
  return false;
}

bool Move(const DirectoryHandle& folder, const std::string& from, const std::string& to,
          MoveStandIn& stand_in, ChangeRecord* record) {
  if (!folder.valid()) return false;
  const int fd = folder.descriptor();
  // A move onto the same name changes nothing and cannot replace anything.
  if (from == to) return renameat(fd, from.c_str(), fd, to.c_str()) == 0;
  // Through FUSE the kernel keeps a look-up of `to` for a while, and once the
  // entry has moved on it may still answer for the entry itself; there `to`
  // is looked at first once the entry has left its name.
  if (!folder.OnFuse()) {
    const int error = MoveWithoutReplacing(fd, from, to, record);
    if (error == 0) return true;
    if (error != EEXIST || !IsSameEntry(folder, from, to, stand_in)) return false;
  }
  return ChangeCaseThroughIntermediateName(folder, from, to, stand_in, record);
}

}  // namespace

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to) {
  MoveStandIn file_system;
  return Move(folder, from, to, file_system, nullptr);
}

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
               MoveStandIn& stand_in) {
  return Move(folder, from, to, stand_in, nullptr);
}

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
               ChangeRecord& record) {
  MoveStandIn file_system;
  return Move(folder, from, to, file_system, &record);
}

bool MoveEntry(const std::string& from, const std::string& to) {
  const PathParts source = SplitPath(from);
  return MoveEntry(DirectoryHandle::Open(source.folder), source.name, SplitPath(to).name);
}

}  // namespace tallyfix::platform
