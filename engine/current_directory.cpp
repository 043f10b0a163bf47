/*
 * Changes the process's current directory, and at start settles in the nearest folder upwards that
 * can be entered.
 */
#include "engine/current_directory.h"

#include "engine/errors.h"
#include "engine/path.h"
#include "platform/process_directory.h"

namespace tallyfix {

void EnterDirectory(const std::string& path) {
  if (const int code = platform::ChangeCurrentDirectory(path); code != 0) throw InOutError(code);
}

std::string CurrentDirectory() { return platform::GetCurrentDirectoryPath(); }

std::optional<InOutError> EnterStartDirectory() {
  std::string path = platform::CurrentDirectoryPathEvenIfRemoved();
  std::optional<InOutError> refusal;
  while (true) {
    const int code = platform::ChangeCurrentDirectory(path);
    if (code == 0) return refusal;
    // Keeps the first refusal: if /a/b/c and /a/b fail but /a works, the code for /a/b/c is
    // returned.
    if (!refusal) refusal.emplace(code);
    if (path == PathRoot(path)) return refusal;
    path = ParentPath(path);
  }
}

}  // namespace tallyfix
