/*
 * Takes paths apart and rebuilds them by text alone, without asking the file system.
 * SeparatorPositions finds the real separators and RootLength tells how much of the front is root.
 * PathLevels cuts up what follows the root, LevelPath joins the root and the first levels again,
 * and ParentPath is LevelPath with one level fewer.
 */
#include "engine/path.h"

namespace tallyfix {
namespace {

char Separator(PathStyle style) { return style == PathStyle::kWindows ? '\\' : '/'; }

// Positions of the separators in path, trail bytes skipped.
std::vector<std::size_t> SeparatorPositions(std::string_view path, PathStyle style,
                                            const CodePage& code_page) {
  std::vector<std::size_t> positions;
  const char separator = Separator(style);
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == separator) {
      positions.push_back(i);
    } else if (code_page.IsLeadByte(static_cast<unsigned char>(path[i]))) {
      ++i;
    }
  }
  return positions;
}

// How many bytes the root takes: "/", "C:\", "\\server\share\".
std::size_t RootLength(std::string_view path, PathStyle style, const CodePage& code_page) {
  if (style == PathStyle::kPosix) return path.starts_with('/') ? 1 : 0;
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
  if (path.starts_with("\\\\")) {
    const std::vector<std::size_t> separators = SeparatorPositions(path, style, code_page);
    // The root ends after the fourth separator: in "\\server\share\a" that one is at position 14,
    // so the root takes 15 bytes. With fewer separators the whole path is root.
    return separators.size() >= 4 ? separators[3] + 1 : path.size();
  }
  return path.starts_with('\\') ? 1 : 0;
}

}  // namespace

std::string PathRoot(std::string_view path, PathStyle style, const CodePage& code_page) {
  if (style == PathStyle::kPosix) return "/";
  std::string root(path.substr(0, RootLength(path, style, code_page)));
  // Completes "C:" and a share without its last separator; a path with no root at all gives "\".
  if (!root.ends_with('\\')) root += '\\';
  return root;
}

std::vector<std::string> PathLevels(std::string_view path, PathStyle style,
                                    const CodePage& code_page) {
  std::vector<std::string> levels;
  std::size_t start = RootLength(path, style, code_page);
  const std::string_view rest = path.substr(start);
  std::vector<std::size_t> ends = SeparatorPositions(rest, style, code_page);
  // The end of the text counts as a last separator, otherwise a final level without one would be
  // lost.
  ends.push_back(rest.size());
  start = 0;
  for (const std::size_t end : ends) {
    // Empty pieces are dropped, so "/a//b/" gives just "a" and "b".
    if (end > start) levels.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return levels;
}

std::string LevelPath(std::string_view path, int level, PathStyle style,
                      const CodePage& code_page) {
  std::string result = PathRoot(path, style, code_page);
  const std::vector<std::string> levels = PathLevels(path, style, code_page);
  // A level beyond the last gives all levels, and zero or less gives the root alone.
  for (int i = 0; i < level && i < static_cast<int>(levels.size()); ++i) {
    // The root already ends in a separator, so none goes before the first level.
    if (i > 0) result += Separator(style);
    result += levels[static_cast<std::size_t>(i)];
  }
  return result;
}

std::string ParentPath(std::string_view path, PathStyle style, const CodePage& code_page) {
  // A root has no levels, so LevelPath gets -1 and returns the root again.
  const auto levels = static_cast<int>(PathLevels(path, style, code_page).size());
  return LevelPath(path, levels - 1, style, code_page);
}

std::string JoinPath(std::string_view directory, std::string_view name, PathStyle style,
                     const CodePage& code_page) {
  std::string result(directory);
  const std::vector<std::size_t> separators = SeparatorPositions(directory, style, code_page);
  // Testing the position of the last real separator, not the last byte, still adds one after a
  // trail byte that looks like it. An empty directory gets one too.
  if (separators.empty() || separators.back() + 1 != directory.size()) result += Separator(style);
  result += name;
  return result;
}

// Separators of the root count as well: "C:\a\b" gives 2.
int SeparatorCount(std::string_view path, PathStyle style, const CodePage& code_page) {
  return static_cast<int>(SeparatorPositions(path, style, code_page).size());
}

}  // namespace tallyfix
