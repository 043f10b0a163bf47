#include "platform/move_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/move_entry_testing.h"

namespace tallyfix::platform {
namespace {

SameEntryCheck same_entry_check_for_testing = nullptr;

// Moves without ever replacing: 0 or the errno of the failure.
int MoveWithoutReplacing(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system does not take the flag. A new link fails when the target
  // exists, so a file still never replaces anything; a folder cannot be
  // linked and stays where it is.
  if (linkat(AT_FDCWD, from, AT_FDCWD, to, 0) != 0) return errno;
  if (unlinkat(AT_FDCWD, from, 0) != 0) {
    const int error = errno;
    unlinkat(AT_FDCWD, to, 0);
    return error;
  }
  return 0;
}

bool IsSameEntryOnDisk(const char* first_path, const char* second_path) {
  struct stat first {};
  struct stat second {};
  return fstatat(AT_FDCWD, first_path, &first, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(AT_FDCWD, second_path, &second, AT_SYMLINK_NOFOLLOW) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsSameEntry(const char* first_path, const char* second_path) {
  const SameEntryCheck check =
      same_entry_check_for_testing != nullptr ? same_entry_check_for_testing : IsSameEntryOnDisk;
  return check(first_path, second_path);
}

// A file system that ignores case finds the entry itself under the new name,
// so the name goes through a temporary name of the same folder; when the
// second step fails the entry gets its original name back.
bool ChangeCaseThroughTemporaryName(const std::string& from, const std::string& to) {
  constexpr int kAttempts = 100;
  static unsigned long counter = 0;
  const std::string folder = from.substr(0, from.rfind('/') + 1);
  const std::string stem = folder + ".tallyfix-case-" + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string temporary = stem + std::to_string(counter++);
    const int error = MoveWithoutReplacing(from.c_str(), temporary.c_str());
    if (error == EEXIST) continue;
    if (error != 0) return false;
    if (MoveWithoutReplacing(temporary.c_str(), to.c_str()) == 0) return true;
    MoveWithoutReplacing(temporary.c_str(), from.c_str());
    return false;
  }
  return false;
}

}  // namespace

void SetSameEntryCheckForTesting(SameEntryCheck check) { same_entry_check_for_testing = check; }

bool MoveEntry(const std::string& from, const std::string& to) {
  // A move onto the same name changes nothing and cannot replace anything.
  if (from == to) return renameat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0;
  const int error = MoveWithoutReplacing(from.c_str(), to.c_str());
  if (error == 0) return true;
  if (error != EEXIST || !IsSameEntry(from.c_str(), to.c_str())) return false;
  return ChangeCaseThroughTemporaryName(from, to);
}

}  // namespace tallyfix::platform
