// Path rules of the system's file names: separator, root, levels, joining and
// the work folder, for a POSIX and a Windows style.
#ifndef TALLYFIX_ENGINE_PATH_H_
#define TALLYFIX_ENGINE_PATH_H_

#include <string>
#include <string_view>
#include <vector>

#include "engine/code_page.h"

namespace tallyfix {

enum class PathStyle { kPosix, kWindows };

#if defined(_WIN32)
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

// The folder the renumber command writes into, inside the shown directory.
inline constexpr std::string_view kWorkFolderName = "temp";

// A separator is found with double-byte awareness: a trail byte equal to it
// (Shift-JIS 0x5C) does not count.

// The root of a full path: "/", or the drive and its separator ("C:\").
std::string PathRoot(std::string_view path, PathStyle style = kNativePathStyle,
                     const CodePage& code_page = CodePage::System());

// The names of the levels below the root, top down: "/a/b" and "C:\a\b" give
// "a", "b".
std::vector<std::string> PathLevels(std::string_view path, PathStyle style = kNativePathStyle,
                                    const CodePage& code_page = CodePage::System());

// The path of level `level` of path: the root for 0, else the path up to the
// separator that ends that level.
std::string LevelPath(std::string_view path, int level, PathStyle style = kNativePathStyle,
                      const CodePage& code_page = CodePage::System());

// The directory above path; the root for the root.
std::string ParentPath(std::string_view path, PathStyle style = kNativePathStyle,
                       const CodePage& code_page = CodePage::System());

// name inside directory, with one separator between them also at a root.
std::string JoinPath(std::string_view directory, std::string_view name,
                     PathStyle style = kNativePathStyle,
                     const CodePage& code_page = CodePage::System());

// How many separators path holds.
int SeparatorCount(std::string_view path, PathStyle style = kNativePathStyle,
                   const CodePage& code_page = CodePage::System());

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_PATH_H_
