#include "platform/move_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/move_entry_testing.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"

namespace tallyfix::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class MoveEntryTest : public ::testing::Test {
 protected:
  void TearDown() override { SetSameEntryCheckForTesting(nullptr); }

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
  EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"readme.txt", "text"},
                                                        {"README.TXT", "text"}}));
}

// Stand-in for the file system, answering that the two names are one entry.
// As a case-insensitive folder holds that entry once, a test may make the
// target name a second link to it, which the answer then drops.
struct SameEntryStandIn {
  bool drop_second_link = false;
  std::vector<std::string> asked;
};
SameEntryStandIn* stand_in = nullptr;

bool AnswerOfStandIn(const char* first_path, const char* second_path) {
  stand_in->asked.push_back(std::string(first_path) + " | " + second_path);
  if (stand_in->drop_second_link) unlink(second_path);
  return true;
}

TEST_F(MoveEntryTest, CaseInsensitiveFolderChangesCaseThroughATemporaryName) {
  dir_.Write("readme.txt", "text");
  fs::create_hard_link(PathOf("readme.txt"), PathOf("README.TXT"));
  SameEntryStandIn answer;
  answer.drop_second_link = true;
  stand_in = &answer;
  SetSameEntryCheckForTesting(AnswerOfStandIn);

  EXPECT_TRUE(MoveEntry(PathOf("readme.txt"), PathOf("README.TXT")));

  EXPECT_THAT(answer.asked, ElementsAre(PathOf("readme.txt") + " | " + PathOf("README.TXT")));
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
  stand_in = &answer;
  SetSameEntryCheckForTesting(AnswerOfStandIn);

  EXPECT_FALSE(MoveEntry(PathOf("readme.txt"), PathOf("README.TXT")));
  EXPECT_FALSE(MoveEntry(PathOf("docs"), PathOf("DOCS")));

  EXPECT_EQ(answer.asked.size(), 2u);
  EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"readme.txt", "mine"},
                                                        {"README.TXT", "theirs"},
                                                        {"docs", "<folder>"},
                                                        {"docs/inner", "inner"},
                                                        {"DOCS", "<folder>"}}));
}

// Makes renameat2 with flags fail with the given errno in this process, as on
// a file system that does not take RENAME_NOREPLACE.
bool RefuseRenameFlags(int error) {
  constexpr unsigned kFlagsOffset =
      offsetof(seccomp_data, args[4]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlagsOffset),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 1, 0),
      BPF_STMT(BPF_RET | BPF_K,
               SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether a process may install such a filter here (some sandboxes forbid it).
bool CanRefuseRenameFlags() {
  const pid_t child = fork();
  if (child == 0) std::_Exit(RefuseRenameFlags(EINVAL) ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

TEST_F(MoveEntryTest, WithoutTheNoReplaceFlagFilesMoveByLinkAndFoldersStay) {
  if (!CanRefuseRenameFlags()) GTEST_SKIP() << "seccomp filters are not allowed here";
  for (const int error : {EINVAL, ENOSYS}) {
    SCOPED_TRACE(error);
    dir_.Write("readme.txt", "text");
    dir_.Write("a", "lower");
    dir_.Write("A", "upper");
    dir_.MakeDir("docs");
    dir_.Write("docs/inner", "inner");

    // The refusal is set up in a child process, which reports by its exit code.
    EXPECT_EXIT(
        {
          const bool as_expected = RefuseRenameFlags(error) &&
                                   MoveEntry(PathOf("readme.txt"), PathOf("README.TXT")) &&
                                   !MoveEntry(PathOf("a"), PathOf("A")) &&
                                   !MoveEntry(PathOf("docs"), PathOf("DOCS"));
          std::_Exit(as_expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(dir_.Tree(), (std::map<std::string, std::string>{{"README.TXT", "text"},
                                                          {"a", "lower"},
                                                          {"A", "upper"},
                                                          {"docs", "<folder>"},
                                                          {"docs/inner", "inner"}}));
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
  }
}

}  // namespace
}  // namespace tallyfix::platform
