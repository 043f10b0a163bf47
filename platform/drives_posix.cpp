#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/mount_table.h"
#include "platform/override_points.h"

namespace tallyfix::platform {
namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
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
  if (stat((disk + "/partition").c_str(), &status) == 0) disk += "/..";
  return ReadWholeFile(disk + "/removable").starts_with('1');
}

bool MountsADirectory(const MountEntry& mount) {
  struct stat status {};
  return stat(mount.mount_point.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<Drive> ReadMountTable() {
  const std::map<std::string, std::string> labels = ReadLabels();
  const MountFacts facts{OnRemovableDisk, MountsADirectory, [&labels](const MountEntry& mount) {
                           const auto found = labels.find(BlockDeviceKey(mount));
                           return found == labels.end() ? std::string() : found->second;
                         }};
  return DrivesFromMounts(ParseMountInfo(ReadWholeFile("/proc/self/mountinfo")), facts);
}

// The drive list without a copy: the tests' made-up one, else the mount table
// read once.
const std::vector<Drive>& Drives() {
  if (DriveListOverride()) return *DriveListOverride();
  static const std::vector<Drive> drives = ReadMountTable();
  return drives;
}

}  // namespace

std::vector<Drive> ReadDrives() { return Drives(); }

std::string DriveOfPath(const std::string& path) {
  std::string drive;
  for (const Drive& candidate : Drives()) {
    if (candidate.mount_point.size() > drive.size() && IsAtOrBelow(path, candidate.mount_point)) {
      drive = candidate.mount_point;
    }
  }
  return drive;
}

}  // namespace tallyfix::platform
