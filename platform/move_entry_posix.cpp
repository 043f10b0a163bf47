#include "platform/move_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/intermediate_names.h"
#include "platform/override_points.h"
#include "platform/path_parts.h"

namespace tallyfix::platform {
namespace {

// Moves without ever replacing: 0 or the errno of the failure.
int MoveWithoutReplacing(int folder, const char* from, const char* to) {
  if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system does not take the flag. A new link fails when the target
  // exists, so a file still never replaces anything; a folder cannot be
  // linked and stays where it is.
  if (linkat(folder, from, folder, to, 0) != 0) return errno;
  if (unlinkat(folder, from, 0) != 0) {
    const int error = errno;
    unlinkat(folder, to, 0);
    return error;
  }
  return 0;
}

bool IsSameEntryOnDisk(int folder, const char* first_name, const char* second_name) {
  struct stat first {};
  struct stat second {};
  return fstatat(folder, first_name, &first, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(folder, second_name, &second, AT_SYMLINK_NOFOLLOW) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsSameEntry(int folder, const char* first_name, const char* second_name) {
  const SameEntryCheck check =
      SameEntryCheckOverride() != nullptr ? SameEntryCheckOverride() : IsSameEntryOnDisk;
  return check(folder, first_name, second_name);
}

// A file system that ignores case finds the entry itself under the new name,
// so the name goes through an intermediate name; when the second step fails
// the entry gets its original name back. The intermediate name is visible and
// holds the original one, so an interruption never hides the entry.
bool ChangeCaseThroughIntermediateName(int folder, const std::string& from, const std::string& to) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string intermediate = CaseIntermediateName(from, attempt);
    const int error = MoveWithoutReplacing(folder, from.c_str(), intermediate.c_str());
    if (error == EEXIST) continue;
    if (error != 0) return false;
    if (CaseStepHookOverride() != nullptr) CaseStepHookOverride()(folder, intermediate.c_str());
    if (MoveWithoutReplacing(folder, intermediate.c_str(), to.c_str()) == 0) return true;
    MoveWithoutReplacing(folder, intermediate.c_str(), from.c_str());
    return false;
  }
  return false;
}

}  // namespace

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to) {
  if (!folder.valid()) return false;
  const int fd = folder.descriptor();
  // A move onto the same name changes nothing and cannot replace anything.
  if (from == to) return renameat(fd, from.c_str(), fd, to.c_str()) == 0;
  const int error = MoveWithoutReplacing(fd, from.c_str(), to.c_str());
  if (error == 0) return true;
  if (error != EEXIST || !IsSameEntry(fd, from.c_str(), to.c_str())) return false;
  return ChangeCaseThroughIntermediateName(fd, from, to);
}

bool MoveEntry(const std::string& from, const std::string& to) {
  const PathParts source = SplitPath(from);
  return MoveEntry(DirectoryHandle::Open(source.folder), source.name, SplitPath(to).name);
}

}  // namespace tallyfix::platform
