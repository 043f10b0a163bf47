// The rows of the directory list for a directory: its levels, then its
// subdirectories.
#ifndef TALLYFIX_UI_CORE_DIRECTORY_ROWS_H_
#define TALLYFIX_UI_CORE_DIRECTORY_ROWS_H_

#include <string>
#include <vector>

namespace tallyfix {

class ShownDirectory;

enum class FolderIcon { kOpen, kCurrent, kClosed };

struct DirectoryRow {
  std::string name;  // raw bytes; the root with its separator
  FolderIcon icon = FolderIcon::kClosed;
  int icon_left = 0;  // pixels from the row's left edge
};

// One row per level of the full path directory from the root down (the last
// one, the directory itself, with the current-folder icon), then one per
// subdirectory in the given order.
std::vector<DirectoryRow> DirectoryRows(const std::string& directory,
                                        const std::vector<std::string>& subdirectories);

// How many rows of DirectoryRows are levels.
int LevelCount(const std::string& directory);

// The directory that opening row of rows (DirectoryRows of directory's path)
// enters: the level's path for a row above it, the subdirectory's path for a
// subdirectory row; empty for its own row and for a row that is not there.
std::string RowTarget(const ShownDirectory& directory, const std::vector<DirectoryRow>& rows,
                      int row);

// Subdirectory names in the order the list shows them: the system's string
// order, ignoring case.
std::vector<std::string> SortedForDisplay(std::vector<std::string> names);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_DIRECTORY_ROWS_H_
