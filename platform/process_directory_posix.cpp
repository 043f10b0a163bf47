/*
 * Changes and reads the process's current directory, which all its threads share. The changing
 * functions turn errno into a Windows code, while the reading ones answer a failure with an empty
 * string.
 */
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/directory_handle.h"
#include "platform/process_directory.h"
#include "platform/system_error.h"

namespace tallyfix::platform {

int ChangeCurrentDirectory(const std::string& path) {
  if (path.empty()) return WindowsErrorCode(ENOENT);
  if (chdir(path.c_str()) != 0) return WindowsErrorCode(errno);
  return 0;
}

int ChangeCurrentDirectory(const DirectoryHandle& directory) {
  if (!directory.valid()) return WindowsErrorCode(ENOENT);
  if (fchdir(directory.descriptor()) != 0) return WindowsErrorCode(errno);
  return 0;
}

std::string GetCurrentDirectoryPath() {
  std::string buffer(4096, '\0');
  // ERANGE means the path and its terminator do not fit, so the buffer doubles, 4096 to 8192 and
  // on. Another error, such as ENOENT for a removed directory, ends the loop.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

std::string CurrentDirectoryPathEvenIfRemoved() {
  if (std::string path = GetCurrentDirectoryPath(); !path.empty()) return path;
  // getcwd refuses a removed directory; the kernel still names it.
  std::string link(4096, '\0');
  const ssize_t length = readlink("/proc/self/cwd", link.data(), link.size());
  // readlink cuts a long target without an error, so a length that fills the buffer may be a
  // truncated path and is refused.
  if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return {};
  link.resize(static_cast<std::size_t>(length));
  constexpr std::string_view kRemovedMark = " (deleted)";
  // "/tmp/a (deleted)" becomes "/tmp/a".
  if (link.ends_with(kRemovedMark)) link.resize(link.size() - kRemovedMark.size());
  return link.starts_with('/') ? link : std::string();
}

}  // namespace tallyfix::platform
