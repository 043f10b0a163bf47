#include "platform/no_replace_move_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/change_record.h"
#include "platform/mount_table.h"
#include "platform/name_folding.h"

namespace tallyfix::platform {
namespace {

// A rename once the name `to` was seen to be free: the only move that never
// replaces which drivers without RENAME_NOREPLACE and hard links allow (FAT
// and exFAT through FUSE). Between the look and the rename another program
// could still make `to`; no call those drivers offer closes that gap.
int RenameIfFree(int folder, const char* from, const char* to) {
  struct stat existing {};
  if (fstatat(folder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return renameat(folder, from, folder, to) == 0 ? 0 : errno;
}

// fusefat's experimental writing loses everything inside a folder that is
// renamed (mv loses it too), so no folder of ours moves on such a volume.
bool LosesFolderContentsOnRename(int folder) {
  struct stat found {};
  if (!IsFuseVolume(folder) || fstat(folder, &found) != 0) return false;
  const std::string device =
      std::to_string(major(found.st_dev)) + ":" + std::to_string(minor(found.st_dev));
  std::ostringstream text;
  text << std::ifstream("/proc/self/mountinfo").rdbuf();
  for (const MountEntry& mount : ParseMountInfo(text.str())) {
    if (mount.device == device) return mount.fs_type == "fuse.fusefat";
  }
  return false;
}

bool IsFolder(int folder, const std::string& name) {
  struct stat found {};
  return fstatat(folder, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(found.st_mode);
}

// Whether the folder, listed afresh (a listing is never answered from kept
// look-ups), holds a name other than `own` that `name` may stand for. True
// when the folder cannot be read.
bool ListsAnotherNameFor(int folder, const std::string& name, const std::string& own) {
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return true;
  DIR* stream = fdopendir(listing);
  if (stream == nullptr) {
    close(listing);
    return true;
  }
  const FoldedName wanted(name);
  bool found = false;
  errno = 0;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view listed = entry->d_name;
    if (listed == "." || listed == ".." || listed == own) continue;
    if (listed == name || FoldedName(listed).MayMatch(wanted)) {
      found = true;
      break;
    }
  }
  const bool read_whole = found || errno == 0;
  closedir(stream);
  return found || !read_whole;
}

bool IsSameInode(const struct stat& one, const struct stat& two) {
  return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// Two regular files alike in every attribute the volume reports, the link
// count aside: sshfs counts none.
bool AreAlike(const struct stat& one, const struct stat& two) {
  return S_ISREG(one.st_mode) && one.st_mode == two.st_mode && one.st_uid == two.st_uid &&
         one.st_gid == two.st_gid && one.st_size == two.st_size &&
         one.st_mtim.tv_sec == two.st_mtim.tv_sec && one.st_mtim.tv_nsec == two.st_mtim.tv_nsec;
}

bool HaveSameBytes(int folder, const std::string& first, const std::string& second) {
  const int one = openat(folder, first.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const int two = openat(folder, second.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  bool same = one >= 0 && two >= 0;
  std::vector<char> one_bytes(1 << 16);
  std::vector<char> two_bytes(1 << 16);
  while (same) {
    const ssize_t read_one = read(one, one_bytes.data(), one_bytes.size());
    ssize_t read_two = 0;
    while (read_two < read_one) {
      const ssize_t more = read(two, two_bytes.data() + read_two,
                                static_cast<std::size_t>(read_one - read_two));
      if (more <= 0) break;
      read_two += more;
    }
    same = read_one >= 0 && read_two == read_one &&
           std::equal(one_bytes.begin(), one_bytes.begin() + read_one, two_bytes.begin());
    if (read_one <= 0) break;
  }
  char extra = 0;
  same = same && read(two, &extra, 1) == 0;
  if (one >= 0) close(one);
  if (two >= 0) close(two);
  return same;
}

// Whether `from` is still the entry just linked to `to`: its own inode, or
// on FUSE, where names may have inodes of their own, one alike in every
// attribute (only a file put under `from` at that moment, alike in all of
// them, could pass for it).
bool IsStillLinkedEntry(int folder, const std::string& from, const std::string& to) {
  struct stat one {};
  struct stat two {};
  return fstatat(folder, from.c_str(), &one, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(folder, to.c_str(), &two, AT_SYMLINK_NOFOLLOW) == 0 &&
         (IsSameInode(one, two) || (IsFuseVolume(folder) && AreAlike(one, two)));
}

}  // namespace

bool IsFuseVolume(int folder) {
  constexpr long kFuseMagic = 0x65735546;
  struct statfs volume {};
  return fstatfs(folder, &volume) == 0 && volume.f_type == kFuseMagic;
}

bool AreOneEntry(int folder, const std::string& first, const std::string& second) {
  struct stat one {};
  struct stat two {};
  return fstatat(folder, first.c_str(), &one, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(folder, second.c_str(), &two, AT_SYMLINK_NOFOLLOW) == 0 &&
         (IsSameInode(one, two) || (IsFuseVolume(folder) && AreAlike(one, two) &&
                                    HaveSameBytes(folder, first, second)));
}

int MoveWithoutReplacing(int folder, const std::string& from, const std::string& to,
                         ChangeRecord* record) {
  if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (record != nullptr && !record->Commit()) return EPERM;
  // A new link fails when the target exists, so a file never replaces
  // anything; a folder, or a volume without links, takes the looked-at
  // rename.
  if (linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) {
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    if (IsFolder(folder, from) && LosesFolderContentsOnRename(folder)) return EPERM;
    return RenameIfFree(folder, from.c_str(), to.c_str());
  }
  // Another program may have put a file of its own under `from` meanwhile;
  // the entry then lives on under `to` alone, and that file stays.
  if (!IsStillLinkedEntry(folder, from, to)) return 0;
  if (unlinkat(folder, from.c_str(), 0) != 0) {
    const int error = errno;
    unlinkat(folder, to.c_str(), 0);
    return error;
  }
  return 0;
}

int MoveOntoFreeName(int folder, const std::string& from, const std::string& to,
                     ChangeRecord* record) {
  const int error = MoveWithoutReplacing(folder, from, to, record);
  if (error != EEXIST || ListsAnotherNameFor(folder, to, from)) return error;
  return renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
}

}  // namespace tallyfix::platform
