#include "engine/shown_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/current_directory.h"
#include "engine/errors.h"
#include "platform/drive_list_override.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"

namespace tallyfix {
namespace {

using ::testing::UnorderedElementsAre;

class ShownDirectoryTest : public ::testing::Test {
 protected:
  ShownDirectoryTest() : base_(std::filesystem::canonical(dir_.path()).string()) {
    dir_.MakeDir("a/sub");
    dir_.MakeDir("a/.hidden");
    dir_.MakeDir("b");
    dir_.Write("a/one.txt", "1");
    dir_.Write("a/run.EXE", "2");
    dir_.Write("a/.secret", "3");
  }

  const TempDir dir_;
  const std::string base_;
  const ScopedCurrentDirectory saved_directory_;
};

TEST_F(ShownDirectoryTest, EntersTakesTheSystemsPathAndReadsItsRows) {
  ShownDirectory shown;
  shown.Enter(base_ + "/a/sub/..");
  EXPECT_EQ(shown.Path(), base_ + "/a");
  EXPECT_EQ(CurrentDirectory(), base_ + "/a");
  EXPECT_THAT(shown.ShownSubdirectories(), UnorderedElementsAre("sub"));
  EXPECT_EQ(shown.SubdirectoryPath("sub"), base_ + "/a/sub");
  EXPECT_EQ(shown.LevelPath(0), "/");

  // Reading enters the path again first.
  EnterDirectory(base_ + "/b");
  NameArena names;
  names.Add("left from an earlier read");
  shown.ReadFiles(names, {});
  std::vector<std::string> read;
  for (std::size_t i = 0; i < names.Count(); ++i) read.emplace_back(names.At(i));
  EXPECT_THAT(read, UnorderedElementsAre("one.txt", "run.EXE"));
  EXPECT_EQ(CurrentDirectory(), base_ + "/a");
}

TEST_F(ShownDirectoryTest, ARefusalKeepsThePathAndTheCurrentDirectory) {
  ShownDirectory shown;
  shown.Enter(base_ + "/a");
  try {
    shown.Enter(base_ + "/missing");
    FAIL() << "entered a missing directory";
  } catch (const InOutError& error) {
    EXPECT_EQ(error.code(), 2);
  }
  EXPECT_EQ(shown.Path(), base_ + "/a");
  EXPECT_EQ(CurrentDirectory(), base_ + "/a");
}

TEST_F(ShownDirectoryTest, EntersADrivesCurrentDirectoryOnlyFromAnotherDrive) {
  const platform::ScopedDriveList drives({{base_ + "/a", platform::DriveType::kFixed, "", ""},
                                          {base_ + "/b", platform::DriveType::kFixed, "", ""}});
  ShownDirectory shown;
  shown.Enter(base_ + "/a/sub");
  EXPECT_FALSE(shown.EnterDrive(base_ + "/a"));
  EXPECT_EQ(shown.Path(), base_ + "/a/sub");
  EXPECT_TRUE(shown.EnterDrive(base_ + "/b"));
  EXPECT_EQ(shown.Path(), base_ + "/b");
  // Back on the first drive: the directory last entered there.
  EXPECT_TRUE(shown.EnterDrive(base_ + "/a"));
  EXPECT_EQ(shown.Path(), base_ + "/a/sub");
}

TEST_F(ShownDirectoryTest, EnterAndReturnOnlyReportsARefusal) {
  EnterDirectory(base_ + "/b");
  EnterDirectoryAndReturn(base_ + "/a");
  EXPECT_EQ(CurrentDirectory(), base_ + "/b");
  EXPECT_THROW(EnterDirectoryAndReturn(base_ + "/missing"), InOutError);
  EXPECT_EQ(CurrentDirectory(), base_ + "/b");
}

}  // namespace
}  // namespace tallyfix
