/*
 * Lays out a directory's path as rows, one per level from the root down with deeper ones indented
 * further, followed by its subdirectories; a level's row number is also the number LevelPath turns
 * back into a path.
 */
#include "ui/directory_rows.h"

#include <algorithm>

#include "ui/name_order.h"

namespace tallyfix {
namespace {

constexpr int kLevelIndent = 4;
constexpr int kIconMargin = 2;

// Empty pieces are dropped: "/home//user/" gives home and user.
std::vector<std::string> PathComponents(const std::string& directory) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start < directory.size()) {
    const std::size_t end = std::min(directory.find('/', start), directory.size());
    if (end > start) components.push_back(directory.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

}  // namespace

int LevelCount(const std::string& directory) {
  if (directory.empty()) return 0;
  return static_cast<int>(PathComponents(directory).size()) + 1;
}

std::vector<DirectoryRow> DirectoryRows(const std::string& directory,
                                        const std::vector<std::string>& subdirectories) {
  std::vector<DirectoryRow> rows;
  const int levels = LevelCount(directory);
  if (levels == 0) return rows;
  const std::vector<std::string> components = PathComponents(directory);
  for (int level = 0; level < levels; ++level) {
    rows.push_back({level == 0 ? std::string("/") : components[level - 1],
                    level == levels - 1 ? FolderIcon::kCurrent : FolderIcon::kOpen,
                    kLevelIndent * level + kIconMargin});
  }
  // Subdirectories are indented by separators, not levels: "/home/user" has two, so their icons
  // sit at 4 * 3 + 2 = 14, one step past the current directory's 10.
  const int separators = static_cast<int>(std::count(directory.begin(), directory.end(), '/'));
  for (const std::string& name : subdirectories) {
    rows.push_back({name, FolderIcon::kClosed, kLevelIndent * (separators + 1) + kIconMargin});
  }
  return rows;
}

// Level 0 gives "/", and a level past the last gives the whole path: for "/home/user", 1 gives
// "/home".
std::string LevelPath(const std::string& directory, int level) {
  std::string path;
  const std::vector<std::string> components = PathComponents(directory);
  for (int i = 0; i < level && i < static_cast<int>(components.size()); ++i) {
    path += "/" + components[i];
  }
  return path.empty() ? std::string("/") : path;
}

std::vector<std::string> SortedForDisplay(std::vector<std::string> names) {
  NameOrder::System().Sort(names);
  return names;
}

}  // namespace tallyfix
