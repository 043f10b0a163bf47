// The system's drives: the volumes a person keeps files on.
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

// Where the drives come from: the system, or a list a test makes up.
class DriveSource {
 public:
  virtual ~DriveSource() = default;
  // The drives, ordered by mount point.
  virtual const std::vector<Drive>& Drives() const = 0;
  // The drive a path lies on: the longest mount point of Drives() that holds
  // it; empty when none does.
  std::string DriveOfPath(const std::string& path) const;
};

// The system's drives, read once.
const DriveSource& SystemDrives();

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_DRIVES_H_
