/*
 * Words the drive rows and tracks the selector's drive. The drive is held by mount point, not by
 * row, so it may have no row at all. BuildRows has to run before Pick can find a row.
 */
#include "ui/core/drive_rows.h"

#include <algorithm>

#include "engine/case_commands.h"

namespace tallyfix {
namespace {

// A drive letter's root shows as the letter and its colon.
std::string DriveName(const std::string& mount_point) {
  // "C:\" becomes "c:", while a mount point such as "/mnt" keeps its spelling and case.
  const bool letter_root = mount_point.size() == 3 && mount_point[1] == ':' &&
                           (mount_point[2] == '\\' || mount_point[2] == '/');
  if (!letter_root) return mount_point;
  return MapCase(mount_point.substr(0, 2), CaseTarget::kLower);
}

}  // namespace

std::string DriveRowText(const platform::Drive& drive) {
  // Appended piece by piece: GCC 12 warns wrongly of "[" + std::string.
  std::string text = DriveName(drive.mount_point);
  if (drive.type == platform::DriveType::kRemovable) return text;
  text += ' ';
  // A network drive without a connection falls through to the bracketed label; an empty label
  // still shows as "[]".
  if (drive.type == platform::DriveType::kNetwork && !drive.connection.empty()) {
    text += MapCase(drive.connection, CaseTarget::kLower);
    return text;
  }
  text += '[';
  text += MapCase(drive.label, CaseTarget::kLower);
  text += ']';
  return text;
}

int DriveSelection::BuildRows(const platform::DriveSource& source) {
  rows_ = source.Drives();
  const auto own = std::find_if(rows_.begin(), rows_.end(), [this](const platform::Drive& d) {
    return d.mount_point == drive_;
  });
  return own == rows_.end() ? -1 : static_cast<int>(own - rows_.begin());
}

int DriveSelection::Pick(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
  const std::string& picked = rows_[static_cast<std::size_t>(row)].mount_point;
  if (picked == drive_) return 1;
  // Changed only for a different drive, so picking the same row again returns 1.
  drive_ = picked;
  return 2;
}

}  // namespace tallyfix
