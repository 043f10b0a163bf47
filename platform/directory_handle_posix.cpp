#include "platform/directory_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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

}  // namespace

DirectoryHandle DirectoryHandle::Open(const std::string& path) {
  return DirectoryHandle(open(path.c_str(), kDirectoryFlags));
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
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
  if (descriptor >= 0 || (errno != ELOOP && errno != ENOTDIR)) return DirectoryHandle(descriptor);
  struct stat link {};
  if (fstatat(descriptor_, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISLNK(link.st_mode)) {
    return {};
  }
  return DirectoryHandle(OpenThroughLink(descriptor_, name, link));
}

// A removed directory stays open but keeps no link in any folder.
bool DirectoryHandle::Removed() const {
  struct stat status {};
  return !valid() || fstat(descriptor_, &status) != 0 || status.st_nlink == 0;
}

}  // namespace tallyfix::platform
