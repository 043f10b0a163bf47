/*
 * Turns a directory and its subdirectory names into indented rows, and a chosen row back into a
 * path. Both ways split the rows at LevelCount: levels come before it, subdirectories from it on.
 */
#include "ui/core/directory_rows.h"

#include "engine/path.h"
#include "engine/shown_directory.h"
#include "ui/core/name_order.h"

namespace tallyfix {
namespace {

constexpr int kLevelIndent = 4;
constexpr int kIconMargin = 2;
}  // namespace

int LevelCount(const std::string& directory) {
  if (directory.empty()) return 0;
  return static_cast<int>(PathLevels(directory).size()) + 1;
}

std::vector<DirectoryRow> DirectoryRows(const std::string& directory,
                                        const std::vector<std::string>& subdirectories) {
  std::vector<DirectoryRow> rows;
  const int levels = LevelCount(directory);
  if (levels == 0) return rows;
  const std::vector<std::string> components = PathLevels(directory);
  for (int level = 0; level < levels; ++level) {
    // The root takes row 0, so components lag by one: row 2 shows components[1], with its icon at
    // 4 * 2 + 2 = 10 pixels.
    rows.push_back({level == 0 ? PathRoot(directory) : components[level - 1],
                    level == levels - 1 ? FolderIcon::kCurrent : FolderIcon::kOpen,
                    kLevelIndent * level + kIconMargin});
  }
  const int separators = SeparatorCount(directory);
  for (const std::string& name : subdirectories) {
    // Every subdirectory gets the same indent; with two separators that is 4 * 3 + 2 = 14 pixels.
    rows.push_back({name, FolderIcon::kClosed, kLevelIndent * (separators + 1) + kIconMargin});
  }
  return rows;
}

std::string RowTarget(const ShownDirectory& directory, const std::vector<DirectoryRow>& rows,
                      int row) {
  const int levels = LevelCount(directory.Path());
  // With three levels, row 2 is the directory itself and gives an empty path.
  if (row < 0 || row >= static_cast<int>(rows.size()) || row == levels - 1) return {};
  if (row < levels) return directory.LevelPath(row);
  return directory.SubdirectoryPath(rows[static_cast<std::size_t>(row)].name);
}

std::vector<std::string> SortedForDisplay(std::vector<std::string> names) {
  NameOrder::System().Sort(names);
  return names;
}

}  // namespace tallyfix
