/*
 * Enters, reads and revisits directories on the real file system and compares what a
 * ShownDirectory reports with the tree a fixture has just built. Entering also moves the process's
 * current directory, which is shared by the whole process, so both fixtures hold a
 * ScopedCurrentDirectory and some tests move it between entering and reading. Where drives matter,
 * MadeUpDrives lets temporary folders act as them. The test of displays counts the searches
 * started, which tells a list served from an earlier sweep from one read anew.
 */
#include "engine/shown_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/current_directory.h"
#include "engine/errors.h"
#include "engine/name_arena.h"
#include "platform/directory_search.h"
#include "platform/drives.h"
#include "support/made_up_drives.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "support/vector_entry_list.h"

namespace tallyfix {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Copies the names out as strings, so a caller compares values that no longer depend on the arena.
// One call is one file listing, which the sweep counts below rely on.
std::vector<std::string> ReadNames(const ShownDirectory& shown) {
  const NameArena& names = *shown.ReadFiles({}).files;
  std::vector<std::string> read;
  for (std::size_t i = 0; i < names.Count(); ++i) read.emplace_back(names.At(i));
  return read;
}

class ShownDirectoryTest : public ::testing::Test {
 protected:
  // The path is made canonical because the tests compare it as text with paths the system reports,
  // in which symbolic links are resolved.
  ShownDirectoryTest() : base_(std::filesystem::canonical(dir_.path()).string()) {
    dir_.MakeDir("a/sub");
    // The dot names are the ones the shown lists must leave out; only ReadSubdirectories is
    // expected to report .hidden.
    dir_.MakeDir("a/.hidden");
    dir_.MakeDir("b");
    dir_.Write("a/one.txt", "1");
    dir_.Write("a/run.EXE", "2");
    dir_.Write("a/.secret", "3");
  }

  // Must stay declared before base_, whose initializer reads its path: members are built in
  // declaration order.
  const TempDir dir_;
  const std::string base_;
  // Declared last, so it is destroyed first, while the temporary folder still exists.
  const ScopedCurrentDirectory saved_directory_;
};

TEST_F(ShownDirectoryTest, EntersTakesTheSystemsPathAndReadsItsRows) {
  ShownDirectory shown(platform::SystemDrives());
  // The "sub/.." must not survive in Path(): the path kept is the system's own, not the text
  // passed in.
  shown.Enter(base_ + "/a/sub/..");
  EXPECT_EQ(shown.Path(), base_ + "/a");
  EXPECT_EQ(CurrentDirectory(), base_ + "/a");
  EXPECT_THAT(shown.ShownSubdirectories(), UnorderedElementsAre("sub"));
  EXPECT_EQ(shown.SubdirectoryPath("sub"), base_ + "/a/sub");
  EXPECT_EQ(shown.LevelPath(0), "/");

  // Reading makes the directory entered the current one again first.
  EnterDirectory(base_ + "/b");
  EXPECT_THAT(ReadNames(shown), UnorderedElementsAre("one.txt", "run.EXE"));
  EXPECT_EQ(CurrentDirectory(), base_ + "/a");
}

TEST_F(ShownDirectoryTest, ARefusalKeepsThePathAndTheCurrentDirectory) {
  ShownDirectory shown(platform::SystemDrives());
  shown.Enter(base_ + "/a");
  try {
    shown.Enter(base_ + "/missing");
    FAIL() << "entered a missing directory";
  } catch (const InOutError& error) {
    // The same code is expected below for a directory that is removed after it was entered.
    EXPECT_EQ(error.code(), 2);
  }
  EXPECT_EQ(shown.Path(), base_ + "/a");
  EXPECT_EQ(CurrentDirectory(), base_ + "/a");
}

TEST_F(ShownDirectoryTest, EntersADrivesCurrentDirectoryOnlyFromAnotherDrive) {
  const MadeUpDrives drives({{base_ + "/a", platform::DriveType::kFixed, "", ""},
                             {base_ + "/b", platform::DriveType::kFixed, "", ""}});
  ShownDirectory shown(drives);
  shown.Enter(base_ + "/a/sub");
  // a/sub already lies on drive a, so nothing is entered and the path does not fall back to the
  // drive's root.
  EXPECT_FALSE(shown.EnterDrive(base_ + "/a"));
  EXPECT_EQ(shown.Path(), base_ + "/a/sub");
  // Nothing was entered on b yet, so its root is taken.
  EXPECT_TRUE(shown.EnterDrive(base_ + "/b"));
  EXPECT_EQ(shown.Path(), base_ + "/b");
  // Back on the first drive: the directory last entered there.
  EXPECT_TRUE(shown.EnterDrive(base_ + "/a"));
  EXPECT_EQ(shown.Path(), base_ + "/a/sub");
}

// Two temporary folders act as drives "a" and "b".
class DriveCurrentDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.MakeDir("a/deep/er");
    temp_.MakeDir("b");
    base_ = std::filesystem::canonical(temp_.path()).string();
    a_ = base_ + "/a";
    b_ = base_ + "/b";
  }
  const ScopedCurrentDirectory saved_directory_;
  TempDir temp_;
  std::string base_, a_, b_;
};

TEST_F(DriveCurrentDirectoryTest, IsTheLastDirectoryEnteredOnTheDriveElseItsRoot) {
  const MadeUpDrives drives({{a_, platform::DriveType::kFixed, "", ""},
                             {b_, platform::DriveType::kFixed, "", ""}});
  // base_ lies above both drives, so the new object starts on neither and each drive answers with
  // its root.
  EnterDirectory(base_);
  ShownDirectory shown(drives);
  EXPECT_EQ(shown.DriveCurrentDirectory(a_), a_);
  EXPECT_EQ(shown.DriveCurrentDirectory(b_), b_);

  // The last directory entered counts, not the deepest, and entering b leaves the memory of a
  // alone.
  shown.Enter(a_ + "/deep/er");
  shown.Enter(a_ + "/deep");
  shown.Enter(b_);
  EXPECT_EQ(shown.DriveCurrentDirectory(a_), a_ + "/deep");
  EXPECT_EQ(shown.DriveCurrentDirectory(b_), b_);

  // What is remembered is the resolved path, so "er/../er" comes back as plain "er".
  shown.Enter(a_ + "/deep/er/../er");
  EXPECT_EQ(shown.DriveCurrentDirectory(a_), a_ + "/deep/er");

  // A refused entry must not overwrite the remembered directory.
  EXPECT_THROW(shown.Enter(a_ + "/missing"), InOutError);
  EXPECT_EQ(shown.DriveCurrentDirectory(a_), a_ + "/deep/er");
}

// The memory is the shown directory's own: entering elsewhere in the process
// changes nothing, and another shown directory starts afresh.
TEST_F(DriveCurrentDirectoryTest, EachShownDirectoryRemembersOnlyWhatItEntered) {
  const MadeUpDrives drives({{a_, platform::DriveType::kFixed, "", ""}});
  EnterDirectory(a_ + "/deep");
  // Built while the process stands in a/deep, so that is its starting directory; the process's
  // later move to a/deep/er must not reach it.
  ShownDirectory first(drives);
  EnterDirectory(a_ + "/deep/er");
  EXPECT_EQ(first.DriveCurrentDirectory(a_), a_ + "/deep");
  EnterDirectory(base_);
  // Built while the process stands outside the drive, so it knows nothing of a and answers with
  // the root, although first still remembers a/deep.
  const ShownDirectory second(drives);
  EXPECT_EQ(second.DriveCurrentDirectory(a_), a_);
  EXPECT_EQ(first.DriveCurrentDirectory(a_), a_ + "/deep");
}

// The directory entered stays the one read, whatever takes its path later.
TEST_F(ShownDirectoryTest, ReadsTheDirectoryEnteredAfterItWasRenamedAndReplaced) {
  ShownDirectory shown(platform::SystemDrives());
  shown.Enter(base_ + "/a");
  // From here the old path leads to another directory. A read by path would find the impostors, so
  // the lists below show that the entered directory itself is read.
  std::filesystem::rename(base_ + "/a", base_ + "/away");
  dir_.MakeDir("a/impostor");
  dir_.Write("a/impostor.txt", "x");

  EXPECT_THAT(ReadNames(shown), UnorderedElementsAre("one.txt", "run.EXE"));
  EXPECT_THAT(shown.ShownSubdirectories(), UnorderedElementsAre("sub"));
  VectorEntryList all;
  shown.ReadSubdirectories(all);
  EXPECT_THAT(all.Names(), UnorderedElementsAre("sub", ".hidden"));
  EXPECT_EQ(shown.Path(), base_ + "/a");
}

// Within a display every listing comes from one sweep; a change the lists
// must see (Forget, another directory) and the display's end read anew.
TEST_F(ShownDirectoryTest, ADisplaySweepsTheDirectoryOnceForEveryListing) {
  using platform::DirectorySearch;
  ShownDirectory shown(platform::SystemDrives());
  shown.Enter(base_ + "/a");
  // The counter is static and runs on across tests, so only the difference from this point means
  // anything.
  const std::uint64_t before = DirectorySearch::SearchesStarted();
  const auto sweeps = [&] { return DirectorySearch::SearchesStarted() - before; };
  VectorEntryList all;
  {
    const ShownDirectory::Display display(shown);
    EXPECT_THAT(shown.ShownSubdirectories(), UnorderedElementsAre("sub"));
    // Written after the first sweep: its absence from the next list shows that the list was not
    // read anew.
    dir_.Write("a/later.txt", "4");
    EXPECT_THAT(ReadNames(shown), UnorderedElementsAre("one.txt", "run.EXE"));
    shown.ReadSubdirectories(all);
    EXPECT_THAT(all.Names(), UnorderedElementsAre("sub", ".hidden"));
    {
      // A display inside another uses the outer one's sweep: later.txt is still absent and the
      // count stays 1.
      const ShownDirectory::Display nested(shown);
      EXPECT_THAT(ReadNames(shown), UnorderedElementsAre("one.txt", "run.EXE"));
    }
    EXPECT_EQ(sweeps(), 1u);

    shown.Forget();
    EXPECT_THAT(ReadNames(shown), UnorderedElementsAre("one.txt", "run.EXE", "later.txt"));
    EXPECT_EQ(sweeps(), 2u);
    // Another directory needs a third sweep, but its two lists share it.
    shown.Enter(base_ + "/b");
    EXPECT_THAT(ReadNames(shown), IsEmpty());
    EXPECT_THAT(shown.ShownSubdirectories(), IsEmpty());
    EXPECT_EQ(sweeps(), 3u);
  }
  dir_.Write("b/after.txt", "5");
  EXPECT_THAT(ReadNames(shown), UnorderedElementsAre("after.txt"));
  shown.ReadSubdirectories(all);
  // With no display alive each listing sweeps for itself: 3 before, plus one for the files and one
  // for the subdirectories.
  EXPECT_EQ(sweeps(), 5u);
}

TEST_F(ShownDirectoryTest, ADirectoryRemovedAfterEnteringReadsAsNotFound) {
  dir_.MakeDir("gone");
  ShownDirectory shown(platform::SystemDrives());
  shown.Enter(base_ + "/gone");
  std::filesystem::remove(base_ + "/gone");
  try {
    ReadNames(shown);
    FAIL() << "read a removed directory";
  } catch (const InOutError& error) {
    EXPECT_EQ(error.code(), 2);
  }
  // Unlike the file listing, which throws, the shown subdirectories of a removed directory are
  // simply empty.
  EXPECT_THAT(shown.ShownSubdirectories(), IsEmpty());
}

}  // namespace
}  // namespace tallyfix
