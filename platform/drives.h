// The system's drives: the volumes a person keeps files on, and the current
// directory of each.
#ifndef TALLYFIX_PLATFORM_DRIVES_H_
#define TALLYFIX_PLATFORM_DRIVES_H_

#include <string>
#include <vector>

namespace tallyfix::platform {

enum class DriveType { kRemovable, kFixed, kCdRom, kRamDisk, kNetwork };

struct Drive {
  std::string mount_point;  // its identity and its "letter": its root, "C:\" or "/"
  DriveType type = DriveType::kFixed;
  std::string label;        // empty when none can be read
  std::string connection;   // network drives: what they are connected to

  bool operator==(const Drive&) const = default;
};

// The system's drives, ordered by mount point.
std::vector<Drive> ReadDrives();

// The drive a path lies on: the longest mount point of ReadDrives() that
// holds it.
std::string DriveOfPath(const std::string& path);

// The last directory entered on the drive in this process, else its root.
std::string DriveCurrentDirectory(const std::string& drive);

// Notes a directory the process has just entered, as the system reports it.
void RememberEnteredDirectory(const std::string& directory);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_DRIVES_H_
