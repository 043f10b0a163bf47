#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/directory_handle.h"
#include "platform/intermediate_names.h"
#include "platform/no_replace_move_posix.h"

namespace tallyfix::platform {
namespace {

// A handle for finding entries needs no right to list the directory, so a
// folder the user may only enter and write works as before.
constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

bool IsSameEntry(const struct stat& first, const struct stat& second) {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Follows the link `name` in `parent` under the rule the kernel applies to
// links in shared sticky folders: only links of the running user or of the
// folder's owner lead anywhere.
int OpenThroughLink(int parent, const std::string& name, const struct stat& link) {
  struct stat parent_stat {};
  if (fstat(parent, &parent_stat) != 0) return -1;
  if (link.st_uid != geteuid() && link.st_uid != parent_stat.st_uid) return -1;
  const int descriptor = openat(parent, name.c_str(), kDirectoryFlags);
  if (descriptor < 0) return -1;
  // The link must still be the one judged above, and must not lead back to
  // the folder holding it: copies there would overwrite the entries copied.
  struct stat link_now {};
  struct stat opened {};
  if (fstatat(parent, name.c_str(), &link_now, AT_SYMLINK_NOFOLLOW) == 0 &&
      IsSameEntry(link_now, link) && link_now.st_uid == link.st_uid &&
      fstat(descriptor, &opened) == 0 && !IsSameEntry(opened, parent_stat)) {
    return descriptor;
  }
  close(descriptor);
  return -1;
}

bool IsSameEntry(int folder, const std::string& name, const struct stat& entry) {
  struct stat now {};
  return fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && IsSameEntry(now, entry);
}

// Whether the work folder shows the entries of the shown folder: a bind
// mount, a FUSE view, or a link a network or FUSE volume resolves itself
// (seen here as a plain folder) all have inode numbers of their own, so a
// folder made through one is looked for through the other. Each probe has
// a name new to this process, so no look-up kept from an earlier one can
// answer. A probe is made without any rights, which no folder of the
// user's has, and is removed at once, while it is still the folder made
// here. When no probe can be made the question stays open, and the work
// folder counts as a view.
bool ShowsEntriesOf(int work, int shown) {
  static std::atomic<int> next_probe{0};
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string probe = ProbeName(next_probe++);
    if (mkdirat(work, probe.c_str(), 0) != 0) {
      if (errno == EEXIST) continue;
      return true;
    }
    struct stat made {};
    struct stat seen {};
    if (fstatat(work, probe.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool shown_has_it = fstatat(shown, probe.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0;
    // Another run's sweep may take the probe away meanwhile; then look again.
    if (!IsSameEntry(work, probe, made)) continue;
    unlinkat(work, probe.c_str(), AT_REMOVEDIR);
    return shown_has_it;
  }
  return true;
}

// Whether new entries of the folder can never be removed or renamed again
// (append-only or immutable): a copy or a probe made there would stay for
// good. Volumes that keep no such flags answer no.
bool KeepsEntriesForGood(int folder) {
  const int readable = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) return false;
  int flags = 0;
  const bool kept = ioctl(readable, FS_IOC_GETFLAGS, &flags) == 0 &&
                    (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
  close(readable);
  return kept;
}

// The work folder when it is no view of the shown folder and takes copies
// that can be replaced; -1 otherwise.
int UnlessViewOf(int work, int shown) {
  if (work < 0 || (!KeepsEntriesForGood(work) && !ShowsEntriesOf(work, shown))) return work;
  close(work);
  return -1;
}

}  // namespace

DirectoryHandle::DirectoryHandle(int descriptor)
    : descriptor_(descriptor), on_fuse_(descriptor >= 0 && IsFuseVolume(descriptor)) {}

DirectoryHandle DirectoryHandle::Open(const std::string& path) {
  return DirectoryHandle(open(path.c_str(), kDirectoryFlags));
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      on_fuse_(std::exchange(other.on_fuse_, false)) {}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    on_fuse_ = std::exchange(other.on_fuse_, false);
  }
  return *this;
}

DirectoryHandle::~DirectoryHandle() {
  if (descriptor_ >= 0) close(descriptor_);
}

DirectoryHandle DirectoryHandle::OpenWorkFolder(const std::string& name) const {
  if (!valid()) return {};
  mkdirat(descriptor_, name.c_str(), 0777);
  const int descriptor = openat(descriptor_, name.c_str(), kDirectoryFlags | O_NOFOLLOW);
  if (descriptor >= 0) return DirectoryHandle(UnlessViewOf(descriptor, descriptor_));
  if (errno != ELOOP && errno != ENOTDIR) return {};
  struct stat link {};
  if (fstatat(descriptor_, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISLNK(link.st_mode)) {
    return {};
  }
  return DirectoryHandle(UnlessViewOf(OpenThroughLink(descriptor_, name, link), descriptor_));
}

// A removed directory stays open but keeps no link in any folder.
bool DirectoryHandle::Removed() const {
  struct stat status {};
  return !valid() || fstat(descriptor_, &status) != 0 || status.st_nlink == 0;
}

}  // namespace tallyfix::platform
