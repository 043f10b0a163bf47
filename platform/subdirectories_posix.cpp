/*
 * Reads the directory once and keeps the names that are directories, asking for an entry's status
 * only where the listing does not settle its type.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/subdirectories.h"

namespace tallyfix::platform {

std::vector<std::string> VisibleSubdirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return names;
  // The descriptor belongs to the stream: closedir closes it, so it must not be closed separately.
  const int descriptor = dirfd(stream);
  while (const dirent* entry = readdir(stream)) {
    // A leading "." is the hidden attribute here; it also covers "." and "..".
    if (entry->d_name[0] == '.') continue;
    bool is_directory = entry->d_type == DT_DIR;
    // Some file systems report no type, and a link's own type says nothing of its target. The flag
    // 0 follows links, so a dangling one fails here and is left out.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      is_directory = fstatat(descriptor, entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    if (is_directory) names.emplace_back(entry->d_name);
  }
  closedir(stream);
  return names;
}

}  // namespace tallyfix::platform
