// POSIX backend only: the mount table's text and the drives it describes.
#ifndef TALLYFIX_PLATFORM_MOUNT_TABLE_H_
#define TALLYFIX_PLATFORM_MOUNT_TABLE_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace tallyfix::platform {

// One line of /proc/self/mountinfo, escapes undone.
struct MountEntry {
  std::string device;  // "major:minor"
  std::string mount_point;
  std::string fs_type;
  std::string source;
};

// Lines that do not have the mountinfo shape are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// What the mount table alone does not say about a mount.
struct MountFacts {
  std::function<bool(const MountEntry&)> on_removable_disk;
  std::function<bool(const MountEntry&)> mounts_a_directory;
  std::function<std::string(const MountEntry&)> label;
};

// The drives among the mounts: one per mount point (the last mount there
// wins), typed, ordered by mount point with "/" first.
std::vector<Drive> DrivesFromMounts(const std::vector<MountEntry>& mounts, const MountFacts& facts);

// Whether path is directory itself or lies below it; "/" holds every absolute
// path.
bool IsAtOrBelow(std::string_view path, std::string_view directory);

// Undoes mountinfo's octal escapes ("\040" for a blank).
std::string UnescapeOctal(std::string_view text);

// Undoes the "\x20" escapes of /dev/disk/by-label names.
std::string UnescapeHex(std::string_view text);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_MOUNT_TABLE_H_
