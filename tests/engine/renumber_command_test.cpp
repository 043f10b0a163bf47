#include "engine/renumber_command.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_progress.h"
#include "engine/errors.h"
#if !defined(_WIN32)
#include "platform/temporary_mark.h"
#include "support/run_as_user.h"
#endif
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

// Windows has no FIFO in a folder; there "pipe1" is missing like "gone1".
TEST_F(RenumberSelectionTest, FailedCopiesAreSkippedAndFifosNeverBlock) {
#if !defined(_WIN32)
  ASSERT_EQ(mkfifo((dir_ / "pipe1").c_str(), 0600), 0);
#endif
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

// Stops among many entries, where copies go on while later names are read:
// every copy of the entries before the stop is made, and none after it.
TEST_F(RenumberSelectionTest, ManyEntriesStopWithEveryEarlierCopyMadeAndNoLaterOne) {
  constexpr int kEntries = 200;
  constexpr int kStop = 150;
  const auto file = [](int number) {
    std::string name = "f";
    name += std::to_string(number);
    name += ".dat";
    return name;
  };
  std::vector<VectorEntryList::Entry> listed;
  for (int i = 0; i < kEntries; ++i) {
    // The entry at kStop has no digits: the renumbering of its name fails.
    const std::string name = i == kStop ? "x.dat" : file(1000 + i);
    dir_.Write(name, name);
    listed.push_back({name, true});
  }
  const VectorEntryList entries(listed);

  // Told to stop before the entry at kStop, or failing on its name.
  class StopAt : public CommandProgress {
   public:
    bool BeforeEntry(int done, int, std::string_view) override { return done < kStop; }
  } stop;
  for (const bool by_progress : {true, false}) {
    SCOPED_TRACE(by_progress ? "stopped" : "failed");
    // Half of the copies replace an earlier one.
    std::filesystem::remove_all(dir_ / "temp");
    dir_.MakeDir("temp");
    for (int i = 0; i < kEntries; i += 2) {
      dir_.Write("temp/" + file(2000 + i), "");
    }
    if (by_progress) {
      RenumberSelection(dir_.path(), entries, ListMode::kFile, "1000", stop);
    } else {
      EXPECT_THROW(RenumberSelection(dir_.path(), entries, ListMode::kFile, "1000"),
                   ConversionError);
    }
    for (int i = 0; i < kEntries; ++i) {
      const std::string copy = "temp/" + file(2000 + i);
      if (i < kStop) {
        EXPECT_EQ(dir_.Read(copy), file(1000 + i)) << copy;
      } else if (i % 2 == 0) {
        EXPECT_EQ(dir_.Read(copy), "") << copy;
      } else {
        EXPECT_FALSE(std::filesystem::exists(dir_ / copy)) << copy;
      }
    }
  }
}

// Links, other users, a folder renamed while a command holds it, and killed
// processes: the fixtures of these need a POSIX system. On Windows a held
// folder cannot be renamed at all.
#if !defined(_WIN32)
using EntryContents = std::map<std::string, std::string>;

// The content of every file, and the form of every other entry, directly in
// a folder.
EntryContents Contents(const TempDir& dir, const std::string& folder) {
  EntryContents contents;
  for (const auto& entry : std::filesystem::directory_iterator(dir / folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      contents[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      contents[name] = "<folder>";
    } else {
      contents[name] = dir.Read(folder + "/" + name);
    }
  }
  return contents;
}

// A `temp` that is not a plain folder: the copies go where the user's own
// link leads, and nowhere when that would be the shown folder itself or no
// folder at all.
TEST_F(RenumberSelectionTest, WorkFolderThatIsNoPlainFolder) {
  const struct {
    const char* what;
    const char* link;  // the link `temp` points to, or nullptr for a file
    bool copies_made;
  } cases[] = {
      {"a link to the shown folder", ".", false},
      {"a link to the shown folder by its full path", "", false},
      {"a link to another folder of the user", "../other", true},
      {"a dangling link", "../nowhere", false},
      {"a regular file", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.MakeDir("shown");
    dir.MakeDir("other");
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) dir.Write(std::string("shown/") + name, name);
    if (c.link == nullptr) {
      dir.Write("shown/temp", "a file");
    } else {
      const std::string target = *c.link == '\0' ? dir / "shown" : c.link;
      ASSERT_EQ(symlink(target.c_str(), (dir / "shown/temp").c_str()), 0);
    }
    const EntryContents before = Contents(dir, "shown");
    const VectorEntryList entries({{"p1.jpg", true}, {"p2.jpg", true}, {"p3.jpg", true}});

    RenumberSelection(dir / "shown", entries, ListMode::kFile, "1");
    RenumberSelection(dir / "shown", VectorEntryList({{"p1.jpg", true}}), ListMode::kFolder, "5");

    EXPECT_EQ(Contents(dir, "shown"), before);
    const EntryContents copies = c.copies_made ? EntryContents{{"p2.jpg", "p1.jpg"},
                                                       {"p3.jpg", "p2.jpg"},
                                                       {"p4.jpg", "p3.jpg"},
                                                       {"p6.jpg", "<folder>"}}
                                           : EntryContents{};
    EXPECT_EQ(Contents(dir, "other"), copies);
    EXPECT_EQ(dir.Names(), (Names{"other", "shown"}));
  }
}

// In a shared folder (sticky, writable by all) another user may plant
// `temp` as a link to the running user's files; the link is followed only
// when it belongs to the running user or to the shared folder's owner, as
// the kernel does with links in such folders.
TEST(RenumberWorkFolderLinkTest, FollowsOnlyLinksOfTheUserOrTheFoldersOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to set up files of several users";
  constexpr uid_t kRunner = 61010;
  constexpr uid_t kFolderOwner = 61011;
  constexpr uid_t kOtherUser = 61012;
  const struct {
    uid_t link_owner;
    bool followed;
  } cases[] = {{kOtherUser, false}, {kRunner, true}, {kFolderOwner, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link_owner);
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    dir.MakeDir("shared");
    ASSERT_EQ(chown((dir / "shared").c_str(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(chmod((dir / "shared").c_str(), 01777), 0);
    dir.Write("shared/p1.jpg", "new");
    ASSERT_EQ(chmod((dir / "shared/p1.jpg").c_str(), 0644), 0);
    dir.MakeDir("mine");
    dir.Write("mine/p2.jpg", "the runner's own");
    for (const char* path : {"mine", "mine/p2.jpg"}) {
      ASSERT_EQ(chown((dir / path).c_str(), kRunner, kRunner), 0);
    }
    ASSERT_EQ(symlink((dir / "mine").c_str(), (dir / "shared/temp").c_str()), 0);
    ASSERT_EQ(lchown((dir / "shared/temp").c_str(), c.link_owner, c.link_owner), 0);

    const int exit_code =
        RunAsUser(kRunner, dir, {"renumber", dir / "shared", "1", "file", "p1.jpg"});
    if (exit_code == 127) GTEST_SKIP() << "setpriv is not available here";
    ASSERT_EQ(exit_code, 0);

    EXPECT_EQ(dir.Read("mine/p2.jpg"), c.followed ? "new" : "the runner's own");
    EXPECT_EQ(dir.Names("mine"), (Names{"p2.jpg"}));
    EXPECT_EQ(dir.Names("shared"), (Names{"p1.jpg", "temp"}));
  }
}

// An entry list that, when its second name is read, moves the shown folder
// away and puts another folder with the same names in its place.
class SwappingEntryList : public VectorEntryList {
 public:
  SwappingEntryList(std::vector<Entry> entries, const TempDir& dir)
      : VectorEntryList(std::move(entries)), dir_(dir) {}
  std::string Name(int index) const override {
    if (index == 1 && !swapped_) {
      swapped_ = true;
      std::filesystem::rename(dir_ / "shown", dir_ / "moved");
      dir_.MakeDir("shown");
      for (const char* name : {"a1", "b1"}) dir_.Write(std::string("shown/") + name, "swapped in");
    }
    return VectorEntryList::Name(index);
  }

 private:
  const TempDir& dir_;
  mutable bool swapped_ = false;
};

TEST_F(RenumberSelectionTest, FolderSwappedDuringTheCommandIsNotRead) {
  dir_.MakeDir("shown");
  dir_.Write("shown/a1", "first");
  dir_.Write("shown/b1", "second");
  const SwappingEntryList entries({{"a1", true}, {"b1", true}}, dir_);

  RenumberSelection(dir_ / "shown", entries, ListMode::kFile, "1");

  EXPECT_EQ(Contents(dir_, "moved/temp"), (EntryContents{{"a2", "first"}, {"b2", "second"}}));
  EXPECT_EQ(dir_.Names("shown"), (Names{"a1", "b1"}));
}

// A run killed during a copy left its temporary; the next run removes it.
TEST_F(RenumberSelectionTest, RemovesTemporariesOfKilledRuns) {
  dir_.MakeDir("temp");
  // A run killed while it wrote its temporary.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    const std::string name = dir_ / ("temp/x2.tallyfix-copy-" + std::to_string(getpid()));
    const int file = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    const bool marked = file >= 0 && platform::MarkTemporary(file) && write(file, "part", 4) == 4;
    if (write(ready[1], marked ? "y" : "n", 1) != 1) std::_Exit(1);
    pause();
    std::_Exit(0);
  }
  ASSERT_GT(child, 0);
  char marked = 'n';
  ASSERT_EQ(read(ready[0], &marked, 1), 1);
  ASSERT_EQ(marked, 'y');
  const std::string killed = std::to_string(child);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  dir_.Write("temp/y.tallyfix-" + killed, "an entry in the middle of a case change");
  dir_.Write("x1", "x");

  RenumberSelection(dir_.path(), VectorEntryList({{"x1", true}}), ListMode::kFile, "1");

  EXPECT_EQ(dir_.Names("temp"), (Names{"x2", "y.tallyfix-" + killed}));
}
#endif  // !defined(_WIN32)

}  // namespace
}  // namespace tallyfix
