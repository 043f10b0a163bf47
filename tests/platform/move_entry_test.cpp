#include "platform/move_entry.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/directory_handle.h"
#include "platform/intermediate_names.h"
#include "support/case_insensitive_volume.h"
#include "support/scoped_current_directory.h"
#include "support/seccomp_refusal.h"
#include "support/temp_dir.h"

namespace tallyfix::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class MoveEntryTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return dir_ / name; }

  TempDir dir_;
};

TEST_F(MoveEntryTest, MovesFilesAndFoldersToAFreeName) {
  dir_.Write("readme.txt", "text");
  dir_.MakeDir("docs");
  dir_.Write("docs/inner.txt", "inside");
  // Bytes that are not UTF-8 pass through unchanged.
  dir_.Write("caf\xE9", "latin");

  EXPECT_TRUE(MoveEntry(PathOf("readme.txt"), PathOf("README.TXT")));
  EXPECT_TRUE(MoveEntry(PathOf("docs"), PathOf("DOCS")));
  EXPECT_TRUE(MoveEntry(PathOf("caf\xE9"), PathOf("CAF\xE9")));

  EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"README.TXT", "text"},
                                                             {"DOCS", "<folder>"},
                                                             {"DOCS/inner.txt", "inside"},
                                                             {"CAF\xE9", "latin"}}));
}

TEST_F(MoveEntryTest, NeverReplacesAnotherEntry) {
  dir_.Write("file", "file");
  dir_.Write("FILE", "other file");
  dir_.Write("file2", "file2");
  dir_.MakeDir("FILE2");
  dir_.MakeDir("dir");
  dir_.Write("dir/inner", "inner");
  dir_.Write("DIR", "a file");
  dir_.MakeDir("dir2");
  dir_.MakeDir("DIR2");
  const auto before = dir_.Tree();

  const std::pair<const char*, const char*> moves[] = {
      {"file", "FILE"}, {"file2", "FILE2"}, {"dir", "DIR"}, {"dir2", "DIR2"}};
  for (const auto& [from, to] : moves) {
    EXPECT_FALSE(MoveEntry(PathOf(from), PathOf(to))) << from;
  }
  EXPECT_EQ(dir_.Tree(), before);
}

TEST_F(MoveEntryTest, MissingEntryFails) {
  EXPECT_FALSE(MoveEntry(PathOf("gone"), PathOf("GONE")));
  EXPECT_FALSE(MoveEntry(PathOf("gone"), PathOf("gone")));
  EXPECT_TRUE(dir_.Tree().empty());
}

TEST_F(MoveEntryTest, MoveOntoTheSameNameChangesNothing) {
  dir_.Write("README.TXT", "text");
  EXPECT_TRUE(MoveEntry(PathOf("README.TXT"), PathOf("README.TXT")));
  EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"README.TXT", "text"}}));
}

TEST_F(MoveEntryTest, ResolvesBareNamesAgainstTheCurrentDirectory) {
  dir_.Write("readme.txt", "text");
  bool moved = false;
  {
    const ScopedCurrentDirectory in_dir(dir_.path());
    moved = MoveEntry("readme.txt", "README.TXT");
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"README.TXT", "text"}}));
}

// Two hard links are one entry to the same-entry check, yet a case-sensitive
// folder keeps both names: the case change through a temporary name must
// give the original name back.
TEST_F(MoveEntryTest, HardLinkUnderTheTargetNameStaysAsItIs) {
  dir_.Write("readme.txt", "text");
  fs::create_hard_link(PathOf("readme.txt"), PathOf("README.TXT"));
  EXPECT_FALSE(MoveEntry(PathOf("readme.txt"), PathOf("README.TXT")));
  EXPECT_EQ(dir_.Tree(),
            (std::map<std::string, std::string>{{"readme.txt", "text"}, {"README.TXT", "text"}}));
}

// Stand-in for the file system, answering that the two names are one entry.
// As a case-insensitive folder holds that entry once, a test may make the
// target name a second link to it, which the answer then drops. Between the
// two steps of a case change it may make a file under a name, as another
// program would.
class SameEntryStandIn : public MoveStandIn {
 public:
  bool drop_second_link = false;
  std::string name_taken_between_steps;
  std::vector<std::string> asked;

  std::optional<bool> IsSameEntry(const DirectoryHandle& folder, const std::string& first,
                                  const std::string& second) override {
    asked.push_back(first + " | " + second);
    if (drop_second_link) unlinkat(folder.descriptor(), second.c_str(), 0);
    return true;
  }

  void AfterFirstStep(const DirectoryHandle& folder, const std::string&) override {
    if (!name_taken_between_steps.empty()) TakeName(folder, name_taken_between_steps);
  }

  static void TakeName(const DirectoryHandle& folder, const std::string& name) {
    const int fd = openat(folder.descriptor(), name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
};

TEST_F(MoveEntryTest, CaseInsensitiveFolderChangesCaseThroughATemporaryName) {
  dir_.Write("readme.txt", "text");
  fs::create_hard_link(PathOf("readme.txt"), PathOf("README.TXT"));
  SameEntryStandIn answer;
  answer.drop_second_link = true;

  EXPECT_TRUE(MoveEntry(DirectoryHandle::Open(dir_.path()), "readme.txt", "README.TXT", answer));

  EXPECT_THAT(answer.asked, ElementsAre("readme.txt | README.TXT"));
  EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"README.TXT", "text"}}));
}

TEST_F(MoveEntryTest, FailedSecondStepPutsTheOriginalNameBack) {
  // One entry by the check's answer, yet the target name stays taken.
  dir_.Write("readme.txt", "mine");
  dir_.Write("README.TXT", "theirs");
  dir_.MakeDir("docs");
  dir_.Write("docs/inner", "inner");
  dir_.MakeDir("DOCS");
  SameEntryStandIn answer;
  const DirectoryHandle folder = DirectoryHandle::Open(dir_.path());

  EXPECT_FALSE(MoveEntry(folder, "readme.txt", "README.TXT", answer));
  EXPECT_FALSE(MoveEntry(folder, "docs", "DOCS", answer));

  EXPECT_EQ(answer.asked.size(), 2u);
  EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"readme.txt", "mine"},
                                                             {"README.TXT", "theirs"},
                                                             {"docs", "<folder>"},
                                                             {"docs/inner", "inner"},
                                                             {"DOCS", "<folder>"}}));
}

// Another program takes the name while the entry has its intermediate name:
// the second step and the way back both fail, and the entry stays under the
// visible name that holds its own.
TEST_F(MoveEntryTest, EntryStrandedBetweenTheStepsKeepsAVisibleName) {
  dir_.Write("readme.txt", "mine");
  dir_.Write("README.TXT", "theirs");
  SameEntryStandIn answer;
  answer.name_taken_between_steps = "readme.txt";

  EXPECT_FALSE(MoveEntry(DirectoryHandle::Open(dir_.path()), "readme.txt", "README.TXT", answer));

  EXPECT_EQ(dir_.Tree(),
            (std::map<std::string, std::string>{{"readme.txt", ""},
                                                {"README.TXT", "theirs"},
                                                {CaseIntermediateName("readme.txt", 0), "mine"}}));
}

// The same on a real case-insensitive volume, where one new file takes the
// old and the new name at once and the file system answers for itself.
class TakeBothNames : public MoveStandIn {
 public:
  void AfterFirstStep(const DirectoryHandle& folder, const std::string&) override {
    SameEntryStandIn::TakeName(folder, "README.TXT");
  }
};

TEST(CaseInsensitiveVolumeMoveTest, ChangesCaseOfFilesAndFolders) {
  CaseInsensitiveVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  std::ofstream(volume / "readme.txt") << "text";
  fs::create_directory(volume / "Docs");
  std::ofstream(volume / "Docs/inner.txt") << "inside";
  std::ofstream(volume / "other") << "other";
  std::ofstream(volume / "b") << "b";

  EXPECT_TRUE(MoveEntry(volume / "readme.txt", volume / "README.TXT"));
  EXPECT_TRUE(MoveEntry(volume / "Docs", volume / "DOCS"));
  EXPECT_TRUE(MoveEntry(volume / "DOCS", volume / "DOCS"));
  // Another entry under the new name is never replaced.
  EXPECT_FALSE(MoveEntry(volume / "b", volume / "OTHER"));

  EXPECT_EQ(TempDir::TreeAt(volume.path()),
            (std::map<std::string, std::string>{{"README.TXT", "text"},
                                                {"DOCS", "<folder>"},
                                                {"DOCS/inner.txt", "inside"},
                                                {"other", "other"},
                                                {"b", "b"}}));
}

TEST(CaseInsensitiveVolumeMoveTest, EntryStrandedBetweenTheStepsKeepsAVisibleName) {
  CaseInsensitiveVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  std::ofstream(volume / "readme.txt") << "mine";
  TakeBothNames other_program;

  EXPECT_FALSE(
      MoveEntry(DirectoryHandle::Open(volume.path()), "readme.txt", "README.TXT", other_program));
  EXPECT_EQ(TempDir::TreeAt(volume.path()),
            (std::map<std::string, std::string>{{"README.TXT", ""},
                                                {CaseIntermediateName("readme.txt", 0), "mine"}}));
}

// Makes renameat2 with flags fail with the given errno in this process, as on
// a file system that does not take RENAME_NOREPLACE.
bool RefuseRenameFlags(int error) { return Refuse({__NR_renameat2, 4, 0xFFFFFFFFu, error}); }

// Folders cannot be linked, so they move by a rename made once the new name
// was seen to be free; an existing entry under the new name still stays.
TEST_F(MoveEntryTest, WithoutTheNoReplaceFlagFilesMoveByLinkAndFoldersAfterALook) {
  if (!CanRefuseSyscalls(__NR_renameat2)) GTEST_SKIP() << "seccomp filters are not allowed here";
  for (const int error : {EINVAL, ENOSYS}) {
    SCOPED_TRACE(error);
    dir_.Write("readme.txt", "text");
    dir_.Write("a", "lower");
    dir_.Write("A", "upper");
    dir_.MakeDir("docs");
    dir_.Write("docs/inner", "inner");
    dir_.MakeDir("old");
    dir_.MakeDir("OLD");

    // The refusal is set up in a child process, which reports by its exit code.
    EXPECT_EXIT(
        {
          const bool as_expected =
              RefuseRenameFlags(error) && MoveEntry(PathOf("readme.txt"), PathOf("README.TXT")) &&
              !MoveEntry(PathOf("a"), PathOf("A")) && MoveEntry(PathOf("docs"), PathOf("DOCS")) &&
              !MoveEntry(PathOf("old"), PathOf("OLD"));
          std::_Exit(as_expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"README.TXT", "text"},
                                                               {"a", "lower"},
                                                               {"A", "upper"},
                                                               {"DOCS", "<folder>"},
                                                               {"DOCS/inner", "inner"},
                                                               {"old", "<folder>"},
                                                               {"OLD", "<folder>"}}));
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
  }
}

}  // namespace
}  // namespace tallyfix::platform
