#include "platform/file_operations.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "support/temp_dir.h"

namespace tallyfix::platform {
namespace {

using Names = std::set<std::string>;

class FileOperationsTest : public testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(FileOperationsTest, MakeDirectoryReportsWhetherItCreated) {
  EXPECT_TRUE(MakeDirectory(dir_ / "temp"));
  EXPECT_FALSE(MakeDirectory(dir_ / "temp"));
  EXPECT_FALSE(MakeDirectory(dir_ / "missing/temp"));
}

TEST_F(FileOperationsTest, CopyKeepsDataModeAndModificationTime) {
  std::string data(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7919 % 251);
  dir_.Write("src", data);
  ASSERT_EQ(chmod((dir_ / "src").c_str(), 0640), 0);
  const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / "src").c_str(), times, 0), 0);

  ASSERT_TRUE(CopyFileReplacing(dir_ / "src", dir_ / "dst"));

  EXPECT_EQ(dir_.Read("dst"), data);
  struct stat copied {};
  ASSERT_EQ(stat((dir_ / "dst").c_str(), &copied), 0);
  EXPECT_EQ(copied.st_mode & 07777, 0640u);
  EXPECT_EQ(copied.st_mtim.tv_sec, 1234567890);
  EXPECT_EQ(copied.st_mtim.tv_nsec, 123456789);
  EXPECT_EQ(dir_.Names(), (Names{"dst", "src"}));
}

TEST_F(FileOperationsTest, CopyReplacesAnExistingFileAndLeavesNoTemporary) {
  dir_.Write("src", "new");
  dir_.Write("dst", "old old old");
  ASSERT_TRUE(CopyFileReplacing(dir_ / "src", dir_ / "dst"));
  EXPECT_EQ(dir_.Read("dst"), "new");
  EXPECT_EQ(dir_.Names(), (Names{"dst", "src"}));
}

TEST_F(FileOperationsTest, RefusedCopiesLeaveEverythingAsItWas) {
  dir_.Write("src", "data");
  dir_.MakeDir("folder");
  dir_.Write("folder/inside", "kept");
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("src", (dir_ / "alias").c_str()), 0);

  EXPECT_FALSE(CopyFileReplacing(dir_ / "missing", dir_ / "dst"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "pipe", dir_ / "dst"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "folder", dir_ / "dst"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "src", dir_ / "src"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "src", dir_ / "alias"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "src", dir_ / "folder"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "src", dir_ / "nowhere/dst"));

  EXPECT_EQ(dir_.Names(), (Names{"alias", "folder", "pipe", "src"}));
  EXPECT_EQ(dir_.Read("src"), "data");
  EXPECT_EQ(dir_.Names("folder"), (Names{"inside"}));
}

TEST_F(FileOperationsTest, CopyThroughALinkCopiesTheFileItNames) {
  dir_.Write("src", "data");
  ASSERT_EQ(symlink("src", (dir_ / "alias").c_str()), 0);
  ASSERT_TRUE(CopyFileReplacing(dir_ / "alias", dir_ / "dst"));
  struct stat copied {};
  ASSERT_EQ(lstat((dir_ / "dst").c_str(), &copied), 0);
  EXPECT_TRUE(S_ISREG(copied.st_mode));
  EXPECT_EQ(dir_.Read("dst"), "data");
}

}  // namespace
}  // namespace tallyfix::platform
