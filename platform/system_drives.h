// What each backend tells the shared drive code: the system's drives, and
// whether a drive holds a path by the system's rules of paths.
#ifndef TALLYFIX_PLATFORM_SYSTEM_DRIVES_H_
#define TALLYFIX_PLATFORM_SYSTEM_DRIVES_H_

#include <string>
#include <vector>

#include "platform/drives.h"

namespace tallyfix::platform {

// The drives as the system lists them now, ordered by mount point.
std::vector<Drive> ReadSystemDrives();

// Whether path is the drive's mount point itself or lies below it.
bool DriveHolds(const std::string& mount_point, const std::string& path);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_SYSTEM_DRIVES_H_
