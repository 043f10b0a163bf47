/*
 * Works out the state folder from the environment, with the user database as the last source for
 * the home folder, and then either makes it or only looks whether it exists.
 */
#include "platform/state_folder_posix.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tallyfix::platform {
namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(geteuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// Makes path and every missing folder above it.
bool MakeFolders(const std::string& path) {
  // The search starts at 1 to pass over the root's slash: "/a/b" makes "/a", then "/a/b". At the
  // end slash is npos, and substr then gives the whole path.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // EEXIST is the normal answer for the upper folders, and also covers another process making
    // one first.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string StateFolder(bool make_missing) {
  // XDG base directories ignore a relative path.
  const char* state_home = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state_home != nullptr && state_home[0] == '/') {
    base = state_home;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    base = home + "/.local/state";
  }
  std::string folder = base + "/tallyfix";
  struct stat found {};
  if (make_missing ? MakeFolders(folder) : stat(folder.c_str(), &found) == 0) return folder;
  return {};
}

}  // namespace tallyfix::platform
