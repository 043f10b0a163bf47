// POSIX backend only: a path split into the folder that holds an entry and
// the entry's name.
#ifndef TALLYFIX_PLATFORM_PATH_PARTS_H_
#define TALLYFIX_PLATFORM_PATH_PARTS_H_

#include <string>

namespace tallyfix::platform {

struct PathParts {
  std::string folder;  // "." for a bare name, "/" for an entry of the root
  std::string name;
};

PathParts SplitPath(const std::string& path);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_PATH_PARTS_H_
