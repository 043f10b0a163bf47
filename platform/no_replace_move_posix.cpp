#include "platform/no_replace_move_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace

bool IsFuseVolume(int folder) {
  constexpr long kFuseMagic = 0x65735546;
  struct statfs volume {};
  return fstatfs(folder, &volume) == 0 && volume.f_type == kFuseMagic;
}

bool AreOneEntry(int folder, const std::string& first, const std::string& second) {
  struct stat one {};
  struct stat two {};
  if (fstatat(folder, first.c_str(), &one, AT_SYMLINK_NOFOLLOW) != 0 ||
      fstatat(folder, second.c_str(), &two, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  if (one.st_dev == two.st_dev && one.st_ino == two.st_ino) return true;
  return IsFuseVolume(folder) && S_ISREG(one.st_mode) && one.st_nlink >= 2 &&
         one.st_nlink == two.st_nlink && one.st_mode == two.st_mode &&
         one.st_uid == two.st_uid && one.st_gid == two.st_gid && one.st_size == two.st_size &&
         one.st_mtim.tv_sec == two.st_mtim.tv_sec && one.st_mtim.tv_nsec == two.st_mtim.tv_nsec;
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
  if (!AreOneEntry(folder, from, to)) return 0;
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
