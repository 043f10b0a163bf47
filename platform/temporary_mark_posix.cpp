#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/temporary_mark.h"

namespace tallyfix::platform {
namespace {

constexpr char kMarkAttribute[] = "user.tallyfix.temporary";
// A volume shared with other machines may not show their locks: their
// temporaries count as left over only once nothing has changed them for
// this long.
constexpr std::time_t kOtherMachineQuiet = std::time_t{24} * 60 * 60;

// This boot of this machine, the same in every PID namespace.
const std::string& BootId() {
  static const std::string id = [] {
    std::string line;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), line);
    return line;
  }();
  return id;
}

// An open-file-description lock: seen by every process of the machine,
// whatever its PID namespace, and let go when the last descriptor closes,
// also by a kill.
bool Lock(int file, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return fcntl(file, F_OFD_SETLK, &lock) == 0;
}

// Runs change (an attribute call on file); a file without write rights for
// its owner takes no attribute from an ordinary user, so then the right is
// lent to it for that one call.
template <typename Change>
void WithOwnerWrite(int file, Change change) {
  if (change() == 0 || errno != EACCES) return;
  struct stat found {};
  if (fstat(file, &found) != 0 || fchmod(file, found.st_mode | S_IWUSR) != 0) return;
  change();
  fchmod(file, found.st_mode & 07777);
}

// A temporary is made empty with only its owner's write right; one left
// like that was killed before its mark was on, and holds nothing.
bool IsBlank(const struct stat& found) {
  return found.st_size == 0 && (found.st_mode & 07777) == S_IWUSR;
}

}  // namespace

mode_t BlankTemporaryMode() { return S_IWUSR; }

bool MarkTemporary(int file) {
  if (!Lock(file, F_WRLCK)) {
    // Only a sweep that took the file for a leftover holds a lock on it; a
    // volume that takes no locks leaves it unmarked.
    if (errno == EAGAIN || errno == EACCES) return false;
    return true;
  }
  const std::string mark = BootId().empty() ? "unknown" : BootId();
  WithOwnerWrite(file,
                 [&] { return fsetxattr(file, kMarkAttribute, mark.data(), mark.size(), 0); });
  return true;
}

void UnmarkTemporary(int file) {
  WithOwnerWrite(file, [&] { return fremovexattr(file, kMarkAttribute); });
}

void RemoveIfDeadTemporary(int folder, const char* name) {
  struct stat found {};
  if (fstatat(folder, name, &found, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(found.st_mode) ||
      found.st_uid != geteuid() || found.st_nlink != 1) {
    return;
  }
  // Its lock is taken through a descriptor opened for reading or, on a
  // blank file its ordinary owner may not read, for writing.
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  short lock_type = F_RDLCK;
  int file = openat(folder, name, O_RDONLY | kFlags);
  if (file < 0 && errno == EACCES) {
    lock_type = F_WRLCK;
    file = openat(folder, name, O_WRONLY | kFlags);
  }
  if (file < 0) return;
  char mark[64];
  const ssize_t mark_size = fgetxattr(file, kMarkAttribute, mark, sizeof mark);
  const bool same_file = fstat(file, &found) == 0 && S_ISREG(found.st_mode);
  const bool blank = IsBlank(found);
  const bool ours =
      same_file && (mark_size > 0 || blank) && found.st_uid == geteuid() && found.st_nlink == 1;
  // A writer's lock makes this one fail: the copy is still being made.
  if (ours && Lock(file, lock_type)) {
    const bool this_boot =
        blank || (!BootId().empty() && mark_size > 0 && std::string(mark, mark_size) == BootId());
    const bool quiet = std::time(nullptr) - found.st_ctime >= kOtherMachineQuiet;
    struct stat now {};
    if ((this_boot || quiet) && fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == found.st_dev && now.st_ino == found.st_ino) {
      unlinkat(folder, name, 0);
    }
  }
  close(file);
}

}  // namespace tallyfix::platform
