#include "engine/renumber_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "engine/errors.h"
#include "support/temp_dir.h"
#include "support/vector_entry_list.h"

namespace tallyfix {
namespace {

using Names = std::set<std::string>;

class RenumberSelectionTest : public testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(RenumberSelectionTest, FileModeWritesRenumberedCopiesAndKeepsTheOriginals) {
  dir_.Write("photo01.jpg", "one");
  dir_.Write("photo02.jpg", "two");
  dir_.Write("photo03.jpg", "three");
  const VectorEntryList entries(
      {{"photo01.jpg", true}, {"photo02.jpg", true}, {"photo03.jpg", false}});

  RenumberSelection(dir_.path(), entries, ListMode::kFile, "10");

  EXPECT_EQ(dir_.Names("temp"), (Names{"photo11.jpg", "photo12.jpg"}));
  EXPECT_EQ(dir_.Read("temp/photo11.jpg"), "one");
  EXPECT_EQ(dir_.Read("temp/photo12.jpg"), "two");
  EXPECT_EQ(dir_.Names(), (Names{"photo01.jpg", "photo02.jpg", "photo03.jpg", "temp"}));
  EXPECT_EQ(dir_.Read("photo01.jpg"), "one");
}

TEST_F(RenumberSelectionTest, ReplacesAFileOfTheNewNameAndTheLaterEntryWins) {
  dir_.MakeDir("temp");
  dir_.Write("temp/a2.txt", "old");
  dir_.Write("a1.txt", "first");
  dir_.Write("a01.txt", "second");
  const VectorEntryList entries({{"a1.txt", true}, {"a01.txt", false}});
  RenumberSelection(dir_.path(), entries, ListMode::kFile, "1");
  EXPECT_EQ(dir_.Read("temp/a2.txt"), "first");

  const VectorEntryList both({{"b1", true}, {"b01", true}});
  dir_.Write("b1", "one");
  dir_.Write("b01", "zero-one");
  RenumberSelection(dir_.path(), both, ListMode::kFile, "0");
  EXPECT_EQ(dir_.Read("temp/b1"), "one");
  EXPECT_EQ(dir_.Read("temp/b01"), "zero-one");
}

TEST_F(RenumberSelectionTest, NothingSelectedStillCreatesOnlyTheWorkFolder) {
  dir_.Write("x1", "");
  RenumberSelection(dir_.path(), VectorEntryList({{"x1", false}}), ListMode::kFile, "abc");
  EXPECT_EQ(dir_.Names(), (Names{"temp", "x1"}));
  EXPECT_TRUE(dir_.Names("temp").empty());
}

TEST_F(RenumberSelectionTest, FolderModeCreatesEmptyFoldersOnly) {
  dir_.MakeDir("disc1/inner");
  dir_.Write("disc1/inner/song.mp3", "music");
  RenumberSelection(dir_.path(), VectorEntryList({{"disc1", true}}), ListMode::kFolder, "1");
  EXPECT_EQ(dir_.Names("temp"), (Names{"disc2"}));
  EXPECT_TRUE(dir_.Names("temp/disc2").empty());
  EXPECT_EQ(dir_.Read("disc1/inner/song.mp3"), "music");
}

TEST_F(RenumberSelectionTest, StopsAtTheFirstSelectedNameWithoutDigits) {
  for (const char* name : {"a1.txt", "b.txt", "c3.txt"}) dir_.Write(name, name);
  const VectorEntryList entries({{"a1.txt", true}, {"b.txt", true}, {"c3.txt", true}});
  try {
    RenumberSelection(dir_.path(), entries, ListMode::kFile, "1");
    FAIL() << "no error";
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), "'' は整数ではありません");
  }
  EXPECT_EQ(dir_.Names("temp"), (Names{"a2.txt"}));
}

TEST_F(RenumberSelectionTest, InvalidDeltaStopsBeforeAnythingIsCopied) {
  dir_.Write("a1", "");
  for (const char* delta : {"", "1.5"}) {
    try {
      RenumberSelection(dir_.path(), VectorEntryList({{"a1", true}}), ListMode::kFile, delta);
      FAIL() << "no error for '" << delta << "'";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), "'" + std::string(delta) + "' は整数ではありません");
    }
    EXPECT_TRUE(dir_.Names("temp").empty());
  }
}

TEST_F(RenumberSelectionTest, SumOutOfRangeStopsLikeAConversionError) {
  dir_.Write("a1", "");
  dir_.Write("b2147483647", "");
  dir_.Write("c1", "");
  const VectorEntryList entries({{"a1", true}, {"b2147483647", true}, {"c1", true}});
  EXPECT_THROW(RenumberSelection(dir_.path(), entries, ListMode::kFile, "1"),
               SumOutOfRangeError);
  EXPECT_EQ(dir_.Names("temp"), (Names{"a2"}));
}

TEST_F(RenumberSelectionTest, FailedCopiesAreSkippedAndFifosNeverBlock) {
  ASSERT_EQ(mkfifo((dir_ / "pipe1").c_str(), 0600), 0);
  dir_.Write("file1", "data");
  dir_.MakeDir("folder1");
  const VectorEntryList entries(
      {{"gone1", true}, {"pipe1", true}, {"folder1", true}, {"file1", true}});
  RenumberSelection(dir_.path(), entries, ListMode::kFile, "1");
  EXPECT_EQ(dir_.Names("temp"), (Names{"file2"}));
}

TEST_F(RenumberSelectionTest, WorkFolderInTheSelectionStopsTheFolderCommand) {
  dir_.MakeDir("temp");
  dir_.MakeDir("cd1");
  const VectorEntryList entries({{"cd1", true}, {"temp", true}});
  EXPECT_THROW(RenumberSelection(dir_.path(), entries, ListMode::kFolder, "1"), ConversionError);
  EXPECT_EQ(dir_.Names("temp"), (Names{"cd2"}));
}

}  // namespace
}  // namespace tallyfix
