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

}  // namespace

bool MarkTemporary(int file) {
  if (!Lock(file, F_WRLCK)) {
    // Only a sweep that took the file for a leftover holds a lock on it; a
    // volume that takes no locks leaves it unmarked.
    if (errno == EAGAIN || errno == EACCES) return false;
    return true;
  }
  const std::string mark = BootId().empty() ? "unknown" : BootId();
  fsetxattr(file, kMarkAttribute, mark.data(), mark.size(), 0);
  return true;
}

void UnmarkTemporary(int file) { fremovexattr(file, kMarkAttribute); }

void RemoveIfDeadTemporary(int folder, const char* name) {
  const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return;
  struct stat found {};
  char mark[64];
  const ssize_t mark_size = fgetxattr(file, kMarkAttribute, mark, sizeof mark);
  const bool marked = mark_size > 0;
  // A run killed between making its temporary and marking it leaves it
  // empty and without any rights, and so nothing is lost with it.
  const bool blank =
      fstat(file, &found) == 0 && found.st_size == 0 &&
      (found.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO | S_ISUID | S_ISGID | S_ISVTX)) == 0;
  const bool ours = (marked || blank) && S_ISREG(found.st_mode) && found.st_uid == geteuid() &&
                    found.st_nlink == 1;
  // A writer's lock makes this one fail: the copy is still being made.
  if (ours && Lock(file, F_RDLCK)) {
    const bool this_boot = blank || (!BootId().empty() && std::string(mark, mark_size) == BootId());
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
