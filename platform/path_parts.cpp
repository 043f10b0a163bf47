/*
 * Splits a path at its last slash by its text alone, without asking the file system.
 */
#include "platform/path_parts.h"

namespace tallyfix::platform {

PathParts SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  // "/etc" gives "/" and "etc"; "a/b/" gives "a/b" and an empty name.
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace tallyfix::platform
