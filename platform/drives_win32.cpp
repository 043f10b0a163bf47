#include <windows.h>
#include <winnetwk.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/byte_text.h"
#include "platform/system_drives.h"

namespace tallyfix::platform {
namespace {

// Read with the system's prompt for a missing disk switched off; empty when
// there is no medium or no label.
std::string VolumeLabel(const std::string& root) {
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  char label[MAX_PATH + 1] = {};
  const bool read = GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr,
                                          nullptr, nullptr, 0);
  SetErrorMode(previous);
  return read ? std::string(label) : std::string();
}

// What a network drive is connected to ("\\server\share"); empty when the
// system does not say.
std::string Connection(char letter) {
  const char local[3] = {letter, ':', '\0'};
  std::string remote(MAX_PATH, '\0');
  DWORD length = static_cast<DWORD>(remote.size());
  if (WNetGetConnectionA(local, remote.data(), &length) != NO_ERROR) return {};
  remote.resize(remote.find('\0'));
  return remote;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<Drive> ReadSystemDrives() {
  std::vector<Drive> drives;
  const DWORD mask = GetLogicalDrives();
  for (int index = 0; index < 26; ++index) {
    if ((mask & (DWORD{1} << index)) == 0) continue;
    const char letter = static_cast<char>('A' + index);
    Drive drive;
    drive.mount_point = std::string{letter, ':', '\\'};
    switch (GetDriveTypeA(drive.mount_point.c_str())) {
      case DRIVE_REMOVABLE: drive.type = DriveType::kRemovable; break;
      case DRIVE_FIXED: drive.type = DriveType::kFixed; break;
      case DRIVE_CDROM: drive.type = DriveType::kCdRom; break;
      case DRIVE_RAMDISK: drive.type = DriveType::kRamDisk; break;
      case DRIVE_REMOTE: drive.type = DriveType::kNetwork; break;
      default: continue;
    }
    // A removable drive's row shows no label, so its disk is never asked.
    if (drive.type == DriveType::kNetwork) drive.connection = Connection(letter);
    if (drive.type != DriveType::kRemovable && drive.connection.empty()) {
      drive.label = VolumeLabel(drive.mount_point);
    }
    drives.push_back(std::move(drive));
  }
  return drives;
}

// Drive letters and the rest of a root compare without case; a root holds
// its own path without the separator ("C:") too, and a folder standing in
// for a drive holds only whole names below it.
bool DriveHolds(const std::string& mount_point, const std::string& path) {
  if (mount_point.ends_with('\\') && path.size() + 1 == mount_point.size()) {
    return StartsWithIgnoringCase(mount_point, path);
  }
  if (!StartsWithIgnoringCase(path, mount_point)) return false;
  return path.size() == mount_point.size() || mount_point.ends_with('\\') ||
         path[mount_point.size()] == '\\' || path[mount_point.size()] == '/';
}

}  // namespace tallyfix::platform
