/*
 * Changes and reads the process's current directory, reporting failures as Windows error codes.
 */
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/current_directory.h"
#include "platform/drives.h"
#include "platform/system_error.h"

namespace tallyfix::platform {

int ChangeCurrentDirectory(const std::string& path) {
  if (path.empty()) return WindowsErrorCode(ENOENT);
  if (chdir(path.c_str()) != 0) return WindowsErrorCode(errno);
  // Read back from the system, so an absolute path is remembered even when path was relative.
  RememberEnteredDirectory(GetCurrentDirectoryPath());
  return 0;
}

std::string GetCurrentDirectoryPath() {
  std::string buffer(4096, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it doubles, 4096 to 8192; other failures give an
    // empty path.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

}  // namespace tallyfix::platform
