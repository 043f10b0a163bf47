#include "platform/directory_search.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "support/temp_dir.h"

namespace tallyfix::platform {
namespace {

// The hint sizes the buffers of a fill: it must be the system's own figure,
// growing with the entries, and 0 where there is no directory to ask about.
TEST(DirectorySearchTest, SizeHintIsTheSizeTheSystemReportsForTheDirectory) {
  const TempDir dir;
  for (int n = 0; n < 500; ++n) dir.Write("entry-with-a-longer-name-" + std::to_string(n), "");
  const DirectorySearch search(dir.path(), EntryKind::kFile);
  struct stat status {};
  ASSERT_EQ(stat(dir.path().c_str(), &status), 0);
  EXPECT_EQ(search.SizeHint(), static_cast<std::uint64_t>(status.st_size));
  EXPECT_GT(search.SizeHint(), 0u);

  const DirectorySearch missing(dir / "missing", EntryKind::kFile);
  EXPECT_EQ(missing.SizeHint(), 0u);
}

}  // namespace
}  // namespace tallyfix::platform
