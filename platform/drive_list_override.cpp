/*
 * Saves the shared drive list and remembered directories, replaces them, and restores both on
 * destruction, so overlapping instances must end in reverse order of creation.
 */
#include "platform/drive_list_override.h"

#include <algorithm>
#include <utility>

#include "platform/override_points.h"

namespace tallyfix::platform {

ScopedDriveList::ScopedDriveList(std::vector<Drive> drives)
    : previous_drives_(std::move(DriveListOverride())),
      previous_entered_(std::move(EnteredDirectories())) {
  // DriveSource promises drives ordered by mount point, so the given list is sorted first.
  std::sort(drives.begin(), drives.end(),
            [](const Drive& a, const Drive& b) { return a.mount_point < b.mount_point; });
  DriveListOverride() = std::move(drives);
  EnteredDirectories().clear();
}

ScopedDriveList::~ScopedDriveList() {
  DriveListOverride() = std::move(previous_drives_);
  EnteredDirectories() = std::move(previous_entered_);
}

}  // namespace tallyfix::platform
