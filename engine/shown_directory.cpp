#include "engine/shown_directory.h"

#include "engine/current_directory.h"
#include "engine/entry_listing.h"
#include "engine/path.h"
#include "platform/drives.h"

namespace tallyfix {

ShownDirectory::ShownDirectory() : path_(CurrentDirectory()) {}

std::string ShownDirectory::Drive() const { return platform::DriveOfPath(path_); }

void ShownDirectory::Enter(const std::string& path) {
  EnterDirectory(path);
  path_ = CurrentDirectory();
}

bool ShownDirectory::EnterDrive(const std::string& drive) {
  if (Drive() == drive) return false;
  Enter(platform::DriveCurrentDirectory(drive));
  return true;
}

void ShownDirectory::EnterAgain() const { EnterDirectory(path_); }

std::string ShownDirectory::LevelPath(int level) const { return tallyfix::LevelPath(path_, level); }

std::string ShownDirectory::SubdirectoryPath(const std::string& name) const {
  return JoinPath(path_, name);
}

std::vector<std::string> ShownDirectory::ShownSubdirectories() const {
  return GetShownSubDirectories(path_);
}

void ShownDirectory::ReadFiles(NameArena& names,
                               const std::function<void(std::size_t)>& on_found) const {
  EnterAgain();
  // Names are resolved against the current directory, as commands do.
  GetFiles(".", names, on_found);
}

}  // namespace tallyfix
