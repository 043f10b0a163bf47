/*
 * Checks the path functions in POSIX and Windows style under a Shift-JIS code page. The page
 * matters because a trail byte can equal the backslash, and a search by plain bytes would cut a
 * character in two. The tables take paths apart into root, levels and parent, rebuild the path of
 * each level, and join a name to a folder.
 */
#include "engine/path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyfix {
namespace {

// 0x95 lies in the first range, so the 0x5C after it in kTable is a trail byte and not a
// separator.
CodePage ShiftJis() { return CodePage::DoubleByte({{0x81, 0x9F}, {0xE0, 0xFC}}); }

constexpr PathStyle kPosix = PathStyle::kPosix;
constexpr PathStyle kWindows = PathStyle::kWindows;

// "表" in Shift-JIS: its trail byte is the Windows separator.
const std::string kTable = "\x95\x5C";

// Separators are counted one by one, but a doubled one makes no empty level: /a//b has three
// separators, two levels and the parent /a. A share's root runs through the separator after the
// share name, which gives \\server\share\a four separators and one level. A root is its own
// parent.
TEST(PathTest, RootLevelsParentAndSeparatorsInBothStyles) {
  const struct {
    PathStyle style;
    int separators;
    std::string path;
    std::string root;
    std::vector<std::string> levels;
    std::string parent;
  } cases[] = {
      {kPosix, 1, "/", "/", {}, "/"},
      {kPosix, 1, "/pics", "/", {"pics"}, "/"},
      {kPosix, 2, "/pics/2003", "/", {"pics", "2003"}, "/pics"},
      {kPosix, 3, "/a//b", "/", {"a", "b"}, "/a"},
      {kPosix, 2, "/" + kTable + "/b", "/", {kTable, "b"}, "/" + kTable},
      {kWindows, 1, "C:\\", "C:\\", {}, "C:\\"},
      {kWindows, 1, "C:\\pics", "C:\\", {"pics"}, "C:\\"},
      {kWindows, 2, "C:\\pics\\2003", "C:\\", {"pics", "2003"}, "C:\\pics"},
      {kWindows, 2, "c:\\" + kTable + "\\b", "c:\\", {kTable, "b"}, "c:\\" + kTable},
      {kWindows, 1, "C:\\a" + kTable, "C:\\", {"a" + kTable}, "C:\\"},
      {kWindows, 4, "\\\\server\\share\\a", "\\\\server\\share\\", {"a"}, "\\\\server\\share\\"},
      // A "\" is a plain byte of a POSIX name.
      {kPosix, 1, "/a\\b", "/", {"a\\b"}, "/"},
  };
  const CodePage page = ShiftJis();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathRoot(c.path, c.style, page), c.root);
    EXPECT_EQ(PathLevels(c.path, c.style, page), c.levels);
    EXPECT_EQ(ParentPath(c.path, c.style, page), c.parent);
    EXPECT_EQ(SeparatorCount(c.path, c.style, page), c.separators);
  }
}

TEST(PathTest, LevelPathEndsAtTheSeparatorThatEndsTheLevel) {
  const struct {
    PathStyle style;
    std::string path;
    std::vector<std::string> level_paths;  // levels 0, 1, ...
  } cases[] = {
      {kPosix, "/", {"/"}},
      {kPosix, "/a/b", {"/", "/a", "/a/b"}},
      {kWindows, "C:\\", {"C:\\"}},
      {kWindows, "C:\\a\\b", {"C:\\", "C:\\a", "C:\\a\\b"}},
      {kWindows, "C:\\" + kTable + "\\b", {"C:\\", "C:\\" + kTable, "C:\\" + kTable + "\\b"}},
  };
  const CodePage page = ShiftJis();
  for (const auto& c : cases) {
    for (int level = 0; level < static_cast<int>(c.level_paths.size()); ++level) {
      SCOPED_TRACE(c.path + " level " + std::to_string(level));
      EXPECT_EQ(LevelPath(c.path, level, c.style, page), c.level_paths[level]);
    }
  }
}

// A separator goes in only where the folder does not already end with one, so roots get no second.
// Looking at the last byte alone would take the end of kTable for a separator and run x into the
// folder's name.
TEST(PathTest, JoinInBothStyles) {
  const struct {
    PathStyle style;
    std::string directory;
    std::string joined;  // with "x"
  } cases[] = {
      {kPosix, "/", "/x"},
      {kPosix, "/pics", "/pics/x"},
      {kWindows, "C:\\", "C:\\x"},
      {kWindows, "C:\\pics", "C:\\pics\\x"},
      // The trail byte 0x5C ends no level: a separator still goes between.
      {kWindows, "C:\\" + kTable, "C:\\" + kTable + "\\x"},
  };
  const CodePage page = ShiftJis();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(JoinPath(c.directory, "x", c.style, page), c.joined);
  }
}

}  // namespace
}  // namespace tallyfix
