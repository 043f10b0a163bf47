#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/intermediate_names.h"
#include "platform/mount_table.h"
#include "platform/move_entry.h"
#include "platform/path_parts.h"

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

bool IsFuseVolume(int folder) {
  constexpr long kFuseMagic = 0x65735546;
  struct statfs volume {};
  return fstatfs(folder, &volume) == 0 && volume.f_type == kFuseMagic;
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

bool IsSameEntryOnDisk(int folder, const char* first_name, const char* second_name) {
  struct stat first {};
  struct stat second {};
  return fstatat(folder, first_name, &first, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(folder, second_name, &second, AT_SYMLINK_NOFOLLOW) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Moves without ever replacing: 0 or the errno of the failure.
int MoveWithoutReplacing(int folder, const std::string& from, const std::string& to) {
  if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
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
  if (!IsSameEntryOnDisk(folder, from.c_str(), to.c_str())) return 0;
  if (unlinkat(folder, from.c_str(), 0) != 0) {
    const int error = errno;
    unlinkat(folder, to.c_str(), 0);
    return error;
  }
  return 0;
}

// The names the folder lists, read afresh: unlike a look-up, which the
// kernel may answer from what it kept of an earlier one.
bool ListNames(int folder, std::vector<std::string>& names) {
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return false;
  DIR* stream = fdopendir(listing);
  if (stream == nullptr) {
    close(listing);
    return false;
  }
  while (const dirent* entry = readdir(stream)) names.emplace_back(entry->d_name);
  closedir(stream);
  return true;
}

// Whether `to` may name an entry other than `from`: it is listed as it is,
// or some other entry is listed under it in another case of its ASCII
// letters. True when the folder cannot be read.
bool MayNameAnotherEntry(int folder, const std::string& from, const std::string& to) {
  std::vector<std::string> names;
  if (!ListNames(folder, names)) return true;
  for (const std::string& name : names) {
    if (name != from && strcasecmp(name.c_str(), to.c_str()) == 0) return true;
  }
  return false;
}


// Whether `to` names the entry `from` itself in another case. FAT and exFAT
// through FUSE give each spelling its own inode number; there the folder,
// which lists the entry once, under one spelling, tells. Elsewhere only the
// inode does: a volume may also match names that differ in more than ASCII
// case (Unicode normalization on ZFS), which the listing cannot tell.
bool IsSameEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
                 MoveStandIn& stand_in) {
  if (const std::optional<bool> answer = stand_in.IsSameEntry(folder, from, to)) return *answer;
  const int fd = folder.descriptor();
  return IsSameEntryOnDisk(fd, from.c_str(), to.c_str()) ||
         (IsFuseVolume(fd) && !MayNameAnotherEntry(fd, from, to));
}

// The second step of a case change. Through FUSE a look-up of `to` may
// still find the entry that just left it under the old spelling, so there a
// refusal is checked against the folder's listing before it counts.
int MoveToFinalName(int folder, const std::string& intermediate, const std::string& to) {
  const int error = MoveWithoutReplacing(folder, intermediate, to);
  if (error != EEXIST || !IsFuseVolume(folder) || MayNameAnotherEntry(folder, intermediate, to)) {
    return error;
  }
  return renameat(folder, intermediate.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
}

// A file system that ignores case finds the entry itself under the new name,
// so the name goes through an intermediate name; when the second step fails
// the entry gets its original name back. The intermediate name is visible and
// holds the original one (or its start), so an interruption never hides the
// entry.
bool ChangeCaseThroughIntermediateName(const DirectoryHandle& handle, const std::string& from,
                                       const std::string& to, MoveStandIn& stand_in) {
  const int folder = handle.descriptor();
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string intermediate = CaseIntermediateName(from, attempt);
    const int error = MoveWithoutReplacing(folder, from, intermediate);
    if (error == EEXIST) continue;
    if (error != 0) return false;
    stand_in.AfterFirstStep(handle, intermediate);
    if (MoveToFinalName(folder, intermediate, to) == 0) return true;
    MoveWithoutReplacing(folder, intermediate, from);
    return false;
  }
  return false;
}

}  // namespace

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to) {
  MoveStandIn file_system;
  return MoveEntry(folder, from, to, file_system);
}

bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
               MoveStandIn& stand_in) {
  if (!folder.valid()) return false;
  const int fd = folder.descriptor();
  // A move onto the same name changes nothing and cannot replace anything.
  if (from == to) return renameat(fd, from.c_str(), fd, to.c_str()) == 0;
  const int error = MoveWithoutReplacing(fd, from, to);
  if (error == 0) return true;
  if (error != EEXIST || !IsSameEntry(folder, from, to, stand_in)) return false;
  return ChangeCaseThroughIntermediateName(folder, from, to, stand_in);
}

bool MoveEntry(const std::string& from, const std::string& to) {
  const PathParts source = SplitPath(from);
  return MoveEntry(DirectoryHandle::Open(source.folder), source.name, SplitPath(to).name);
}

}  // namespace tallyfix::platform
