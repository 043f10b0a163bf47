// The subdirectories of a directory that a directory tree shows.
#ifndef TALLYFIX_PLATFORM_SUBDIRECTORIES_H_
#define TALLYFIX_PLATFORM_SUBDIRECTORIES_H_

#include <string>
#include <vector>

namespace tallyfix::platform {

// Names of the directory's subdirectories (links to directories included),
// leaving out "." and "..", and hidden ones; in the order the system gives
// them. Empty when the directory cannot be read.
std::vector<std::string> VisibleSubdirectoryNames(const std::string& directory);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_SUBDIRECTORIES_H_
