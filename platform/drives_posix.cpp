/*
 * Builds the drive list from the kernel's mount table. Labels are read first into a map keyed by
 * "major:minor"; the parsed mounts then go to DrivesFromMounts with three callbacks that answer
 * from sysfs, the file system and that map. The callbacks and the map share BlockDeviceKey's key
 * format, so both must change together.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mount_table.h"
#include "platform/system_drives.h"

namespace tallyfix::platform {
namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened gives empty text, which callers take as no mounts or not
  // removable.
  text << file.rdbuf();
  return text.str();
}

std::string DeviceKey(dev_t device) {
  return std::to_string(major(device)) + ":" + std::to_string(minor(device));
}

// The block device behind a mount, as "major:minor".
std::string BlockDeviceKey(const MountEntry& mount) {
  struct stat status {};
  if (mount.source.starts_with("/dev/") && stat(mount.source.c_str(), &status) == 0 &&
      S_ISBLK(status.st_mode)) {
    return DeviceKey(status.st_rdev);
  }
  // Reached when the source is no block device node, as with a network share or tmpfs.
  return mount.device;
}

std::map<std::string, std::string> ReadLabels() {
  std::map<std::string, std::string> labels;
  const std::string folder = "/dev/disk/by-label/";
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return labels;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    struct stat status {};
    if (name == "." || name == ".." || stat((folder + name).c_str(), &status) != 0 ||
        !S_ISBLK(status.st_mode)) {
      continue;
    }
    // The entries are links, and stat follows them to the device node, whose st_rdev is its own
    // number.
    labels[DeviceKey(status.st_rdev)] = UnescapeHex(name);
  }
  closedir(directory);
  return labels;
}

// The kernel marks the whole disk removable, not its partitions.
bool OnRemovableDisk(const MountEntry& mount) {
  char resolved[PATH_MAX];
  const std::string link = "/sys/dev/block/" + BlockDeviceKey(mount);
  if (realpath(link.c_str(), resolved) == nullptr) return false;
  std::string disk = resolved;
  struct stat status {};
  // A partition such as .../sda/sda1 has a "partition" file, so its parent .../sda is asked; a
  // whole disk has none and is asked directly.
  if (stat((disk + "/partition").c_str(), &status) == 0) disk += "/..";
  return ReadWholeFile(disk + "/removable").starts_with('1');
}

bool MountsADirectory(const MountEntry& mount) {
  struct stat status {};
  // A bind mount can cover a single file, which cannot serve as a drive's root.
  return stat(mount.mount_point.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::vector<Drive> ReadSystemDrives() {
  const std::map<std::string, std::string> labels = ReadLabels();
  // The lambda holds labels by reference, so facts must not outlive this call.
  const MountFacts facts{OnRemovableDisk, MountsADirectory, [&labels](const MountEntry& mount) {
                           const auto found = labels.find(BlockDeviceKey(mount));
                           return found == labels.end() ? std::string() : found->second;
                         }};
  return DrivesFromMounts(ParseMountInfo(ReadWholeFile("/proc/self/mountinfo")), facts);
}

bool DriveHolds(const std::string& mount_point, const std::string& path) {
  return IsAtOrBelow(path, mount_point);
}

}  // namespace tallyfix::platform
