// A made-up drive list in place of the system's, for tests.
#ifndef TALLYFIX_PLATFORM_DRIVE_LIST_OVERRIDE_H_
#define TALLYFIX_PLATFORM_DRIVE_LIST_OVERRIDE_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace tallyfix::platform {

// While it lives, ReadDrives, DriveOfPath and DriveCurrentDirectory answer from
// the given drives, and the remembered directories start empty; both are put
// back when it ends.
class ScopedDriveList {
 public:
  explicit ScopedDriveList(std::vector<Drive> drives);
  ~ScopedDriveList();
  ScopedDriveList(const ScopedDriveList&) = delete;
  ScopedDriveList& operator=(const ScopedDriveList&) = delete;

 private:
  std::optional<std::vector<Drive>> previous_drives_;
  std::vector<std::string> previous_entered_;
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_DRIVE_LIST_OVERRIDE_H_
