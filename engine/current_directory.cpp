#include "engine/current_directory.h"

#include <string_view>

#include "engine/errors.h"
#include "platform/current_directory.h"

namespace tallyfix {

void EnterDirectory(const std::string& path) {
  if (const int code = platform::ChangeCurrentDirectory(path); code != 0) throw InOutError(code);
}

std::string CurrentDirectory() { return platform::GetCurrentDirectoryPath(); }

namespace {

// The directory above path; the root for the root and for a path unknown.
std::string ParentDirectory(std::string_view path) {
  const std::size_t separator = path.rfind('/');
  if (separator == std::string_view::npos || separator == 0) return "/";
  return std::string(path.substr(0, separator));
}

}  // namespace

std::optional<InOutError> EnterStartDirectory() {
  std::string path = platform::CurrentDirectoryPathEvenIfRemoved();
  std::optional<InOutError> refusal;
  while (true) {
    const int code = platform::ChangeCurrentDirectory(path);
    if (code == 0) return refusal;
    if (!refusal) refusal.emplace(code);
    if (path == "/") return refusal;
    path = ParentDirectory(path);
  }
}

}  // namespace tallyfix
