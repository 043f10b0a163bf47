#include "platform/change_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/change_record_format.h"
#include "platform/directory_handle.h"
#include "platform/intermediate_names.h"
#include "platform/move_entry.h"
#include "support/case_insensitive_volume.h"
#include "support/temp_dir.h"

namespace tallyfix::platform {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

TEST(ChangeRecordFormatTest, ReadsBackAnyNameAndDropsALineCutShort) {
  const std::string long_name(300, 'n');
  const RecordedChange odd = {"two\nlines 3:x", "two\nlines 3:x.tallyfix-7", "TWO\nLINES 3:X"};
  const RecordedChange plain = {"a.jpg", "a.jpg.tallyfix-7", "A.JPG"};
  const std::string whole = EncodeRecordHead("/media/stick\nfolder", 2049, 77) +
                            EncodeRecordedChange(odd) + EncodeRecordedChange(plain) +
                            EncodeRecordedChange({long_name, "n.tallyfix-7", "N"}) +
                            EncodeRecordedChange({"a.jpg", "a.jpg.tallyfix-7-1", "A.JPG"});

  const std::optional<RecordContents> read = DecodeRecord(whole);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->folder, "/media/stick\nfolder");
  EXPECT_EQ(read->device, 2049u);
  EXPECT_EQ(read->inode, 77u);
  ASSERT_EQ(read->changes.size(), 3u);
  EXPECT_EQ(read->changes[0].original, odd.original);
  EXPECT_EQ(read->changes[0].intermediate, odd.intermediate);
  EXPECT_EQ(read->changes[0].target, odd.target);
  // A later line for the same entry names the intermediate name it took.
  EXPECT_EQ(read->changes[1].intermediate, "a.jpg.tallyfix-7-1");
  EXPECT_EQ(read->changes[2].original, long_name);

  const std::optional<RecordContents> cut = DecodeRecord(whole.substr(0, whole.size() - 3));
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->changes.size(), 3u);
  EXPECT_EQ(cut->changes[1].intermediate, "a.jpg.tallyfix-7");
  EXPECT_FALSE(DecodeRecord("tallyfix-changes 1\nfolder 5:/m").has_value());
}

// The state folder of the test, in place of the user's.
class ChangeRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* saved = std::getenv("XDG_STATE_HOME");
    if (saved != nullptr) saved_ = saved;
    setenv("XDG_STATE_HOME", state_.path().c_str(), 1);
    fs::create_directory(shown_ / "shown");
  }
  void TearDown() override {
    if (saved_) {
      setenv("XDG_STATE_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }

  std::string Folder() const { return shown_ / "shown"; }
  std::string RecordPath(const std::string& name) const {
    return state_ / ("tallyfix/changes-" + name);
  }
  // A record as a killed run leaves it.
  void WriteRecord(const std::string& name, const std::vector<RecordedChange>& changes) const {
    struct stat identity {};
    ASSERT_EQ(stat(Folder().c_str(), &identity), 0);
    std::string text = EncodeRecordHead(Folder(), identity.st_dev, identity.st_ino);
    for (const RecordedChange& change : changes) text += EncodeRecordedChange(change);
    fs::create_directories(state_ / "tallyfix");
    std::ofstream(RecordPath(name), std::ios::binary) << text;
  }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(Folder() + "/" + name, std::ios::binary) << content;
  }
  void Link(const std::string& from, const std::string& to) const {
    fs::create_hard_link(Folder() + "/" + from, Folder() + "/" + to);
  }

  TempDir state_;
  TempDir shown_;
  std::optional<std::string> saved_;
};

// Each row a moment a kill may come at: the entry gets its old name back, or
// keeps its new one where it had it, and a file the record does not name
// stays as it is, even one under a name like ours.
TEST_F(ChangeRecordTest, LeftoverRecordIsResolvedByWhichNamesExist) {
  Write("a.jpg.tallyfix-9", "a");                     // between the renames
  Write("b.jpg", "b");                                // linked to its intermediate name
  Link("b.jpg", "b.jpg.tallyfix-9");
  Write("c.jpg.tallyfix-9", "c");                     // linked to its new name
  Link("c.jpg.tallyfix-9", "C.JPG");
  Write("d.jpg", "d");                                // linked straight to its new name
  Link("d.jpg", "D.JPG");
  Write("e.jpg", "e");                                // not reached
  Write("F.JPG", "f");                                // done
  Write("g.jpg", "g");                                // its new name is another file
  Write("G.JPG", "other");
  Write("h.jpg.tallyfix-9", "user's");                // named by no record
  WriteRecord("9-0", {{"a.jpg", "a.jpg.tallyfix-9", "A.JPG"},
                      {"b.jpg", "b.jpg.tallyfix-9", "B.JPG"},
                      {"c.jpg", "c.jpg.tallyfix-9", "C.JPG"},
                      {"d.jpg", "d.jpg.tallyfix-9", "D.JPG"},
                      {"e.jpg", "e.jpg.tallyfix-9", "E.JPG"},
                      {"f.jpg", "f.jpg.tallyfix-9", "F.JPG"},
                      {"g.jpg", "g.jpg.tallyfix-9", "G.JPG"}});

  ResolveLeftoverChanges();

  EXPECT_EQ(TempDir::TreeAt(Folder()), (Tree{{"a.jpg", "a"},
                                             {"b.jpg", "b"},
                                             {"C.JPG", "c"},
                                             {"D.JPG", "d"},
                                             {"e.jpg", "e"},
                                             {"F.JPG", "f"},
                                             {"g.jpg", "g"},
                                             {"G.JPG", "other"},
                                             {"h.jpg.tallyfix-9", "user's"}}));
  EXPECT_FALSE(fs::exists(RecordPath("9-0")));
}

TEST_F(ChangeRecordTest, ARecordOfARunningCommandOrOfAnotherFolderStays) {
  Write("a.jpg.tallyfix-9", "a");
  WriteRecord("9-0", {{"a.jpg", "a.jpg.tallyfix-9", "A.JPG"}});
  {
    // Its process holds the lock while it runs.
    const int held = open(RecordPath("9-0").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ResolveLeftoverChanges();
    close(held);
  }
  EXPECT_EQ(TempDir::TreeAt(Folder()), (Tree{{"a.jpg.tallyfix-9", "a"}}));
  EXPECT_TRUE(fs::exists(RecordPath("9-0")));

  // Another folder now at the path is not the one the record names.
  fs::rename(Folder(), shown_ / "moved");
  fs::create_directory(Folder());
  Write("a.jpg.tallyfix-9", "someone else's");
  ResolveLeftoverChanges();
  EXPECT_EQ(TempDir::TreeAt(Folder()), (Tree{{"a.jpg.tallyfix-9", "someone else's"}}));
  EXPECT_TRUE(fs::exists(RecordPath("9-0")));
}

// ext4 and tmpfs move in one atomic step: no record is written there. A
// case-insensitive volume takes two steps, and the record is gone once the
// command ends.
TEST_F(ChangeRecordTest, WrittenOnlyWhereAChangeTakesTwoSteps) {
  Write("a.jpg", "a");
  const DirectoryHandle folder = DirectoryHandle::Open(Folder());
  int plans = 0;
  {
    ChangeRecord record(folder, [&] {
      ++plans;
      return std::vector<RecordedChange>{{"a.jpg", {}, "A.JPG"}};
    });
    EXPECT_TRUE(MoveEntry(folder, "a.jpg", "A.JPG", record));
  }
  EXPECT_EQ(plans, 0);
  EXPECT_FALSE(fs::exists(state_ / "tallyfix") && !fs::is_empty(state_ / "tallyfix"));

  const CaseInsensitiveVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  std::ofstream(volume / "b.jpg") << "b";
  const DirectoryHandle on_volume = DirectoryHandle::Open(volume.path());
  {
    ChangeRecord record(on_volume, [&] {
      ++plans;
      return std::vector<RecordedChange>{{"b.jpg", {}, "B.JPG"}};
    });
    EXPECT_TRUE(MoveEntry(on_volume, "b.jpg", "B.JPG", record));
    EXPECT_EQ(plans, 1);
    ASSERT_EQ(std::distance(fs::directory_iterator(state_ / "tallyfix"), {}), 1);
    std::ifstream in(fs::directory_iterator(state_ / "tallyfix")->path(), std::ios::binary);
    const std::optional<RecordContents> written =
        DecodeRecord(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->changes.size(), 1u);
    EXPECT_EQ(written->changes[0].intermediate, CaseIntermediateName("b.jpg", 0));
  }
  EXPECT_TRUE(fs::is_empty(state_ / "tallyfix"));
  EXPECT_EQ(TempDir::TreeAt(volume.path()), (Tree{{"B.JPG", "b"}}));
}

}  // namespace
}  // namespace tallyfix::platform
