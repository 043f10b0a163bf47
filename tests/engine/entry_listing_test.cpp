/*
 * Checks which entries of a directory the listings report, using real files, folders, links and a
 * pipe made in a temporary directory. The subdirectory listings fill an entry list passed in by
 * the caller, while the file listing returns its names and can report progress through a callback.
 * Results are sorted before they are compared with fixed names, because the system's order is not
 * known in advance. A sweep is instead compared unsorted with the separate listings, so its order
 * has to agree with theirs. The last test covers the check for executable extensions, which needs
 * no directory.
 */
#include "engine/entry_listing.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/directory_handle.h"
#include "support/temp_dir.h"
#include "support/vector_entry_list.h"

namespace tallyfix {
namespace {

// Takes its argument by value, so the caller's list keeps the order it was read in. Plain byte
// order puts "." before capitals and capitals before small letters, hence ".git", "Sub",
// "link-to-dir", "sub2".
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Links, FIFOs, the leading-"." rule and names in no encoding are POSIX
// fixtures; the Windows tests have their own with the hidden attribute.
#if !defined(_WIN32)
// Every kind of entry the listings must tell apart.
class EntryListingTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("notes.txt", "n");
    dir_.Write("RUN.EXE", "r");
    dir_.Write(".profile", "p");
    // The bytes FF and FE occur in no valid UTF-8 text, so this name must come through the listing
    // byte for byte.
    dir_.Write("bad\xff\xfe.txt", "b");
    dir_.MakeDir("Sub");
    dir_.MakeDir("sub2");
    dir_.MakeDir(".git");
    // Link targets are relative to the folder that holds the link, so these two resolve inside
    // dir_ whatever the current directory is.
    ASSERT_EQ(symlink("notes.txt", (dir_ / "link-to-file").c_str()), 0);
    ASSERT_EQ(symlink("Sub", (dir_ / "link-to-dir").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (dir_ / "broken-link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  }

  TempDir dir_;
};

TEST_F(EntryListingTest, SubDirectoriesIncludeHiddenOnesAndLinksToDirectories) {
  // The row present beforehand must be gone afterwards: filling replaces the list's content and
  // does not append to it.
  VectorEntryList list({{"stale", true}});
  GetSubDirectories(dir_.path(), list);
  EXPECT_EQ(Sorted(list.Names()), (std::vector<std::string>{".git", "Sub", "link-to-dir", "sub2"}));
}

TEST_F(EntryListingTest, FilesLeaveOutHiddenFilesFoldersPipesAndBrokenLinks) {
  EXPECT_EQ(Sorted(GetFiles(dir_.path())),
            (std::vector<std::string>{"RUN.EXE", "bad\xff\xfe.txt", "link-to-file", "notes.txt"}));
}

// One sweep gives what the three listings give, each in the system's order.
TEST_F(EntryListingTest, ASweepGivesTheFilesAndTheSubdirectoriesOfEachListing) {
  const platform::DirectoryHandle directory = platform::DirectoryHandle::Open(dir_.path());
  const DirectorySweep sweep = SweepDirectory(directory);
  std::vector<std::string> files;
  for (std::size_t i = 0; i < sweep.files->Count(); ++i) files.emplace_back(sweep.files->At(i));
  // Not sorted on purpose: both sides must give the same names in the same order.
  EXPECT_EQ(files, GetFiles(dir_.path()));
  VectorEntryList all;
  GetSubDirectories(directory, all);
  EXPECT_EQ(sweep.subdirectories, all.Names());
  EXPECT_EQ(sweep.ShownSubdirectories(), GetShownSubDirectories(directory));
  EXPECT_EQ(Sorted(sweep.ShownSubdirectories()),
            (std::vector<std::string>{"Sub", "link-to-dir", "sub2"}));
}
#endif  // !defined(_WIN32)

TEST(SubDirectoriesTest, NoneWhereThereAreNoneOrTheDirectoryIsMissing) {
  TempDir dir;
  dir.Write("only-a-file", "x");
  // The list must end up empty in each case, so a directory that cannot be listed clears the stale
  // row just as one without folders does, and no exception reaches the caller.
  for (const std::string& path : {dir.path(), dir / "missing", std::string()}) {
    VectorEntryList list({{"stale", true}});
    GetSubDirectories(path, list);
    EXPECT_EQ(list.Count(), 0) << path;
  }
}

#if defined(_WIN32)
constexpr char kRoot[] = "C:\\";
#else
constexpr char kRoot[] = "/";
#endif

TEST(SubDirectoriesTest, RootListsEveryFolderOfIt) {
  std::vector<std::string> expected;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot)) {
    // With an error code, is_directory returns false for an entry it cannot examine, where the
    // other overload would throw and end the test. It also follows links, as the listing does.
    std::error_code ignored;
    if (entry.is_directory(ignored)) expected.push_back(entry.path().filename().string());
  }
  VectorEntryList list;
  GetSubDirectories(kRoot, list);
  EXPECT_EQ(Sorted(list.Names()), Sorted(expected));
}

TEST(SubDirectoriesTest, FillsTheListInOneBulkAdd) {
  // GetSubDirectories reaches this override through the list it is given, so each bulk call is
  // counted and then carried out by the base class. Three folders must give one call, not three.
  class CountingList : public VectorEntryList {
   public:
    void AddMany(std::vector<std::string> names) override {
      ++bulk_adds;
      VectorEntryList::AddMany(std::move(names));
    }
    int bulk_adds = 0;
  };
  TempDir dir;
  for (const char* name : {"a", "b", "c"}) dir.MakeDir(name);
  CountingList list;
  GetSubDirectories(dir.path(), list);
  EXPECT_EQ(list.bulk_adds, 1);
  EXPECT_EQ(list.Count(), 3);
}

TEST(FilesTest, MissingDirectoryGivesNone) {
  TempDir dir;
  EXPECT_TRUE(GetFiles(dir / "missing").empty());
}

TEST(FilesTest, ReportsTheCountAfterEachFile) {
  TempDir dir;
  for (const char* name : {"a", "b", "c"}) dir.Write(name, "x");
  std::vector<std::size_t> counts;
  // The callback gets the running total, not an index, so three files give 1, 2, 3 and the first
  // call already says 1.
  GetFiles(dir.path(), [&counts](std::size_t found) { counts.push_back(found); });
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3}));
}

TEST(ExecutableExtensionTest, LastExtensionInAnyCase) {
  const struct {
    const char* name;
    bool executable;
  } cases[] = {
      {"SETUP.EXE", true}, {"Setup.Exe", true}, {"old.tar.exe", true},      {"tool.com", true},
      {"make.BAT", true},  {"dos.pif", true},   {"notes.txt", false},       {"run.exe.txt", false},
      {"Makefile", false}, {"exe", false},      {"setup.exe2", false},      {"setup.ex", false},
      {"setup.", false},   {"", false},         {"archive.exe\xff", false},
  };
  // Only the text after the last dot counts, and it must match as a whole: "old.tar.exe" passes,
  // while "run.exe.txt", "setup.ex" and "setup.exe2" fail. "exe" without a dot is no extension.
  for (const auto& c : cases) EXPECT_EQ(HasExecutableExtension(c.name), c.executable) << c.name;
}

}  // namespace
}  // namespace tallyfix
