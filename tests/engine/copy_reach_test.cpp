// A copy grants no one what its source does not: a default access list or
// a set-group-ID work folder adds nothing, for root and for an ordinary
// user, and where the source's group cannot be given the copy's group and
// everyone else get nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/renumber_command.h"
#include "support/real_volumes.h"
#include "support/run_as_user.h"
#include "support/temp_dir.h"
#include "support/vector_entry_list.h"

namespace tallyfix {
namespace {

constexpr uid_t kUser = 61031;
constexpr gid_t kMemberGroup = 61032;  // a group of the user's
constexpr gid_t kOtherGroup = 61033;   // a group the user is not in
constexpr gid_t kFolderGroup = 61034;  // the group of a set-group-ID temp
constexpr char kNobodyEverything[] = "u:65534:rwx";

// The access list as getfacl prints it, numeric and without its header;
// empty for a file without extended entries.
std::string ListOf(const std::string& path) {
  if (getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) < 0) return "";
  std::string text;
  RunProgram({"getfacl", "-cn", path}, &text);
  return text;
}

struct Row {
  const char* what;
  const char* source_list;  // a setfacl entry, or none
  const char* copy_list;    // getfacl's text, empty for none; null: the source's
  gid_t source_group;
  mode_t source_mode;
  gid_t copy_group;
  mode_t copy_mode;
  bool as_user;
  bool default_list;  // temp hands kNobodyEverything to new files
  bool set_group_id;  // temp gives new files kFolderGroup
};

TEST(CopyReachTest, ACopyGrantsNoOneWhatItsSourceDoesNot) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as other users and groups";
  if (!HasProgram("setfacl") || !HasProgram("getfacl")) {
    GTEST_SKIP() << "setfacl is missing (scripts/install-deps installs acl)";
  }
  const char* no_list = "";
  const Row rows[] = {
      {"a default list of temp", nullptr, no_list, kUser, 0640, kUser, 0640, true, true, false},
      {"set-group-ID temp, a source group of the user's", nullptr, no_list, kMemberGroup, 0640,
       kMemberGroup, 0640, true, false, true},
      {"set-group-ID temp, a source group the user is not in", nullptr, no_list, kOtherGroup, 0644,
       kFolderGroup, 0600, true, false, true},
      {"a source group the user is not in", nullptr, no_list, kOtherGroup, 0604, kUser, 0600, true,
       false, false},
      {"a source list and a default list", "u:65534:r--", nullptr, kUser, 0640, kUser, 0640, true,
       true, false},
      {"a source list whose group cannot be given", "u:65534:rw-",
       "user::rw-\nuser:65534:rw-\ngroup::---\nmask::rw-\nother::---\n\n", kOtherGroup, 0644,
       kFolderGroup, 0660, true, true, true},
      {"root, both", nullptr, no_list, kOtherGroup, 0640, kOtherGroup, 0640, false, true, true},
      {"root, a source list", "g:65534:r--", nullptr, kOtherGroup, 0640, kOtherGroup, 0640, false,
       true, true},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string shown = dir / "shown";
    dir.MakeDir("shown/temp");
    dir.Write("shown/src01.dat", "the source's bytes");
    const std::string source = shown + "/src01.dat";
    const std::string temp = shown + "/temp";
    ASSERT_EQ(chown(shown.c_str(), kUser, kUser), 0);
    ASSERT_EQ(chown(temp.c_str(), kUser, row.set_group_id ? kFolderGroup : kUser), 0);
    ASSERT_EQ(chmod(temp.c_str(), row.set_group_id ? 02777 : 0777), 0);
    ASSERT_EQ(chown(source.c_str(), kUser, row.source_group), 0);
    ASSERT_EQ(chmod(source.c_str(), row.source_mode), 0);
    if (row.source_list != nullptr) {
      ASSERT_TRUE(RunProgram({"setfacl", "-m", row.source_list, source}));
    }
    if (row.default_list && !RunProgram({"setfacl", "-d", "-m", kNobodyEverything, temp})) {
      GTEST_SKIP() << "this volume keeps no access lists";
    }
    // An earlier copy is replaced, so both ways of putting a copy in place run.
    for (int round = 0; round < 2; ++round) {
      if (row.as_user) {
        ASSERT_EQ(
            RunAsUser(kUser, dir, {"renumber", shown, "1", "file", "src01.dat"}, {kMemberGroup}),
            0);
      } else {
        RenumberSelection(shown, VectorEntryList({{"src01.dat", true}}), ListMode::kFile, "1");
      }
      const std::string copy = temp + "/src02.dat";
      struct stat copied {};
      ASSERT_EQ(stat(copy.c_str(), &copied), 0);
      EXPECT_EQ(copied.st_gid, row.copy_group);
      EXPECT_EQ(copied.st_mode & 07777, row.copy_mode);
      EXPECT_EQ(ListOf(copy), row.copy_list != nullptr ? row.copy_list : ListOf(source));
      EXPECT_EQ(dir.Read("shown/temp/src02.dat"), "the source's bytes");
    }
  }
}

}  // namespace
}  // namespace tallyfix
