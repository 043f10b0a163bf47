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

// Runs call (an attribute call on file); an ordinary user reads no
// attribute of a file without read rights for its owner, nor sets one
// without write rights, so then the right is lent to it for that one call.
template <typename Call>
ssize_t WithOwnerRight(int file, mode_t right, Call call) {
  const ssize_t result = call();
  if (result >= 0 || errno != EACCES) return result;
  struct stat found {};
  if (fstat(file, &found) != 0 || fchmod(file, found.st_mode | right) != 0) return result;
  const ssize_t lent = call();
  fchmod(file, found.st_mode & 07777);
  return lent;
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
  WithOwnerRight(file, S_IWUSR,
                 [&] { return fsetxattr(file, kMarkAttribute, mark.data(), mark.size(), 0); });
  return true;
}

void UnmarkTemporary(int file) {
  WithOwnerRight(file, S_IWUSR, [&] { return fremovexattr(file, kMarkAttribute); });
}

void RemoveIfDeadTemporary(int folder, const char* name) {
  struct stat found {};
  if (fstatat(folder, name, &found, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(found.st_mode) ||
      found.st_uid != geteuid() || found.st_nlink != 1) {
    return;
  }
  // Its lock is taken through a descriptor opened for reading or, on a
  // file its ordinary owner may not read, for writing.
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  short lock_type = F_RDLCK;
  int file = openat(folder, name, O_RDONLY | kFlags);
  if (file < 0 && errno == EACCES) {
    lock_type = F_WRLCK;
    file = openat(folder, name, O_WRONLY | kFlags);
  }
  if (file < 0) return;
  // A writer's lock makes this one fail: the copy is still being made. It
  // is taken first, so that no live copy ever has a right lent below.
  if (Lock(file, lock_type)) {
    const bool same_file = fstat(file, &found) == 0 && S_ISREG(found.st_mode);
    // A run killed while it wrote leaves the temporary without its owner's
    // right to read, and so its mark unreadable to that owner.
    char mark[64];
    const ssize_t mark_size = WithOwnerRight(
        file, S_IRUSR, [&] { return fgetxattr(file, kMarkAttribute, mark, sizeof mark); });
    const bool blank = IsBlank(found);
    const bool ours =
        same_file && (mark_size > 0 || blank) && found.st_uid == geteuid() && found.st_nlink == 1;
    const bool this_boot =
        blank || (!BootId().empty() && mark_size > 0 && std::string(mark, mark_size) == BootId());
    const bool quiet = std::time(nullptr) - found.st_ctime >= kOtherMachineQuiet;
    struct stat now {};
    if (ours && (this_boot || quiet) && fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == found.st_dev && now.st_ino == found.st_ino) {
      unlinkat(folder, name, 0);
    }
  }
  close(file);
}

}  // namespace tallyfix::platform
