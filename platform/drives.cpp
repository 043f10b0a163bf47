#include <algorithm>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/override_points.h"
#include "platform/system_drives.h"

namespace tallyfix::platform {
namespace {

// The drive list without a copy: the tests' made-up one, else the system's
// read once.
const std::vector<Drive>& Drives() {
  if (DriveListOverride()) return *DriveListOverride();
  static const std::vector<Drive> drives = ReadSystemDrives();
  return drives;
}

}  // namespace

std::vector<Drive> ReadDrives() { return Drives(); }

std::string DriveOfPath(const std::string& path) {
  std::string drive;
  for (const Drive& candidate : Drives()) {
    if (candidate.mount_point.size() > drive.size() && DriveHolds(candidate.mount_point, path)) {
      drive = candidate.mount_point;
    }
  }
  return drive;
}

// The process remembers what it entered per drive itself, so the answer is
// the same on every system and a made-up drive list can start it afresh.
std::string DriveCurrentDirectory(const std::string& drive) {
  const std::vector<std::string>& entered = EnteredDirectories();
  const auto latest = std::find_if(entered.rbegin(), entered.rend(), [&](const std::string& path) {
    return DriveOfPath(path) == drive;
  });
  return latest == entered.rend() ? drive : *latest;
}

void RememberEnteredDirectory(const std::string& directory) {
  if (directory.empty()) return;
  std::vector<std::string>& entered = EnteredDirectories();
  std::erase(entered, directory);
  entered.push_back(directory);
}

}  // namespace tallyfix::platform
