// The system's sort keys on Windows: case-insensitive, and in the order the
// system compares in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/collation.h"

namespace tallyfix::platform {
namespace {

// AppendSortKey adds to the string it is given, so each call starts from an empty one.
std::string SortKey(const Collation& collation, const std::string& name) {
  std::string key;
  collation.AppendSortKey(name, key);
  return key;
}

// Reduces a comparison to -1, 0 or 1, because the two compared below agree in sign but may differ
// in size: 7 and 1 both become 1.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CollationWin32Test, IgnoresCaseAndKeysCompareAsTheSystemDoes) {
  const Collation collation;
  EXPECT_EQ(collation.Compare("readme.TXT", "README.txt"), 0);
  EXPECT_LT(collation.Compare("a", "B"), 0);
  // Digits compare one by one, not as a number: 9 is above the 1 of 10.
  EXPECT_GT(collation.Compare("file9", "file10"), 0);
  EXPECT_EQ(SortKey(collation, "Photo.JPG"), SortKey(collation, "photo.jpg"));
  const std::vector<std::string> names = {"a", "B", "file10", "file9", "_x", "Zeta", "zz", "1"};
  for (const std::string& first : names) {
    for (const std::string& second : names) {
      SCOPED_TRACE(first + " " + second);
      EXPECT_EQ(Sign(SortKey(collation, first).compare(SortKey(collation, second))),
                Sign(collation.Compare(first, second)));
    }
  }
}

}  // namespace
}  // namespace tallyfix::platform
