// Folders standing in for the system's drives, handed to what reads drives.
#ifndef TALLYFIX_TESTS_SUPPORT_MADE_UP_DRIVES_H_
#define TALLYFIX_TESTS_SUPPORT_MADE_UP_DRIVES_H_

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/drives.h"

namespace tallyfix {

class MadeUpDrives final : public platform::DriveSource {
 public:
  explicit MadeUpDrives(std::vector<platform::Drive> drives) : drives_(std::move(drives)) {
    std::sort(drives_.begin(), drives_.end(),
              [](const platform::Drive& a, const platform::Drive& b) {
                return a.mount_point < b.mount_point;
              });
  }

  const std::vector<platform::Drive>& Drives() const override { return drives_; }
  // The list from now on, as when a drive comes or goes.
  void Replace(std::vector<platform::Drive> drives) { *this = MadeUpDrives(std::move(drives)); }

 private:
  std::vector<platform::Drive> drives_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_MADE_UP_DRIVES_H_
