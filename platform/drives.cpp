/*
 * Keeps one drive list for the whole process, filled on first use, and finds the drive of a path
 * in whatever list a DriveSource gives.
 */
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/system_drives.h"

namespace tallyfix::platform {
namespace {

class SystemDriveSource final : public DriveSource {
 public:
  const std::vector<Drive>& Drives() const override {
    static const std::vector<Drive> drives = ReadSystemDrives();
    return drives;
  }
};

}  // namespace

std::string DriveSource::DriveOfPath(const std::string& path) const {
  std::string drive;
  for (const Drive& candidate : Drives()) {
    // Where both "/" and "/mnt/usb" hold a path, the longer one wins in either order.
    if (candidate.mount_point.size() > drive.size() && DriveHolds(candidate.mount_point, path)) {
      drive = candidate.mount_point;
    }
  }
  return drive;
}

const DriveSource& SystemDrives() {
  static const SystemDriveSource source;
  return source;
}

}  // namespace tallyfix::platform
