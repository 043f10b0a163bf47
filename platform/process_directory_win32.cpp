#include <windows.h>

#include <string>

#include "platform/directory_handle.h"
#include "platform/process_directory.h"
#include "platform/win32_files.h"

namespace tallyfix::platform {

int ChangeCurrentDirectory(const std::string& path) {
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  if (!SetCurrentDirectoryA(path.c_str())) return static_cast<int>(GetLastError());
  return 0;
}

// A folder held open cannot be renamed or removed, so its path still leads
// to it.
int ChangeCurrentDirectory(const DirectoryHandle& directory) {
  return ChangeCurrentDirectory(directory.path());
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
