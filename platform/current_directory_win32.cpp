#include <windows.h>

#include <string>

#include "platform/current_directory.h"
#include "platform/drives.h"

namespace tallyfix::platform {

int ChangeCurrentDirectory(const std::string& path) {
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  if (!SetCurrentDirectoryA(path.c_str())) return static_cast<int>(GetLastError());
  RememberEnteredDirectory(GetCurrentDirectoryPath());
  return 0;
}

std::string GetCurrentDirectoryPath() {
  std::string buffer(MAX_PATH, '\0');
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  if (length >= buffer.size()) {
    buffer.resize(length);
    length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  if (length == 0 || length >= buffer.size()) return {};
  buffer.resize(length);
  return buffer;
}

// The system keeps the current directory open, so it cannot be removed
// while it is current; its path always reads.
std::string CurrentDirectoryPathEvenIfRemoved() { return GetCurrentDirectoryPath(); }

}  // namespace tallyfix::platform
