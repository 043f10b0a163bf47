// The Win32 backend on the system itself: attributes, read-only copies,
// drive roots, refusals, held folders, paths at the length limit, Shift-JIS
// names and names the code page cannot hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/change_record.h"
#include "platform/change_record_format.h"
#include "platform/code_set.h"
#include "platform/directory_handle.h"
#include "platform/directory_search.h"
#include "platform/drives.h"
#include "platform/file_operations.h"
#include "platform/intermediate_names.h"
#include "platform/move_entry.h"
#include "platform/process_directory.h"
#include "support/made_up_drives.h"
#include "support/scoped_current_directory.h"
#include "support/win32_fixtures.h"

namespace tallyfix::platform {
namespace {

using ::testing::Contains;
using ::testing::UnorderedElementsAre;
using Names = std::set<std::string>;
using win32_test::AddAttributes;
using win32_test::ReadFileBytes;
using win32_test::StoredNames;
using win32_test::StoredWideNames;
using win32_test::Wide;
using win32_test::WriteFileBytes;
using win32_test::WriteWideFile;

// Copies each name before asking for the next one. A directory that cannot be searched gives an
// empty list, not an error, which the test of attributes checks with a missing folder.
std::vector<std::string> Search(const std::string& directory, EntryKind kind) {
  DirectorySearch search(directory, kind);
  std::vector<std::string> names;
  for (std::string_view name; search.Next(name);) names.emplace_back(name);
  return names;
}

class BackendWin32Test : public ::testing::Test {
 protected:
  win32_test::Win32TempDir dir_;
};

// The expected values are written out for two ANSI code pages only; on a system with another one
// the test is skipped, not failed.
TEST_F(BackendWin32Test, CodePageFactsAreTheSystemsOwn) {
  const CodePageFacts facts = SystemCodePage();
  if (GetACP() == 932) {
    EXPECT_EQ(facts.kind, CodePageKind::kDoubleByte);
    // Both ends of a range are inclusive, so 0x9F and 0xFC are lead bytes themselves.
    EXPECT_EQ(facts.lead_ranges,
              (std::vector<std::pair<unsigned char, unsigned char>>{{0x81, 0x9F}, {0xE0, 0xFC}}));
    EXPECT_EQ(LocaleCodeSet(), "CP932");
  } else if (GetACP() == 1252) {
    EXPECT_EQ(facts.kind, CodePageKind::kSingleByte);
    EXPECT_TRUE(facts.lead_ranges.empty());
    EXPECT_EQ(LocaleCodeSet(), "CP1252");
  } else {
    GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", neither 932 nor 1252";
  }
}

TEST_F(BackendWin32Test, FilesLeaveOutHiddenAndSystemOnesFoldersShowThemOnlyInFull) {
  WriteFileBytes(dir_ / "plain.txt", "p");
  WriteFileBytes(dir_ / "readonly.txt", "r");
  WriteFileBytes(dir_ / "hidden.txt", "h");
  WriteFileBytes(dir_ / "system.txt", "s");
  // Read-only is the one attribute here that must not take a file off the list.
  AddAttributes(dir_ / "readonly.txt", FILE_ATTRIBUTE_READONLY);
  AddAttributes(dir_ / "hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  AddAttributes(dir_ / "system.txt", FILE_ATTRIBUTE_SYSTEM);
  for (const char* folder : {"Sub", "HiddenSub", "SystemSub"}) {
    CreateDirectoryA((dir_ / folder).c_str(), nullptr);
  }
  AddAttributes(dir_ / "HiddenSub", FILE_ATTRIBUTE_HIDDEN);
  AddAttributes(dir_ / "SystemSub", FILE_ATTRIBUTE_SYSTEM);

  EXPECT_THAT(Search(dir_.path(), EntryKind::kFile),
              UnorderedElementsAre("plain.txt", "readonly.txt"));
  // The full folder kind reports hidden and system folders too; the shown kind below keeps only
  // the plain one.
  EXPECT_THAT(Search(dir_.path(), EntryKind::kDirectory),
              UnorderedElementsAre("Sub", "HiddenSub", "SystemSub"));
  EXPECT_THAT(Search(dir_.path(), EntryKind::kShownDirectory), UnorderedElementsAre("Sub"));
  EXPECT_TRUE(Search(dir_ / "missing", EntryKind::kDirectory).empty());
}

TEST_F(BackendWin32Test, DriveRootsAndDoubledSeparatorsAreTheSystemsPaths) {
  const std::vector<Drive> drives = SystemDrives().Drives();
  EXPECT_THAT(drives, Contains(::testing::Field(&Drive::mount_point, "C:\\")));
  EXPECT_EQ(SystemDrives().DriveOfPath("C:\\"), "C:\\");
  // The answer is the drive's own spelling, whatever case the path was given in.
  EXPECT_EQ(SystemDrives().DriveOfPath("c:\\windows"), "C:\\");
  // A bare drive without a separator still belongs to the drive's root.
  EXPECT_EQ(SystemDrives().DriveOfPath("C:"), "C:\\");
  // The root is searched as "C:\\*".
  EXPECT_THAT(Search("C:\\", EntryKind::kDirectory), Contains(::testing::StrCaseEq("windows")));

  // The work folder of a root is plain concatenation: "C:\" + "\temp".
  const std::string doubled = dir_.path() + "\\\\temp";
  EXPECT_TRUE(MakeDirectory(doubled));
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"temp"}));
  const ScopedCurrentDirectory keep;
  // Zero means success; a refusal returns the system's error code, as the test of refused
  // directories shows.
  EXPECT_EQ(ChangeCurrentDirectory(doubled), 0);
  // The path read back has single separators, although the directory was entered through a doubled
  // one.
  EXPECT_EQ(GetCurrentDirectoryPath(), dir_ / "temp");
  EXPECT_EQ(ChangeCurrentDirectory("C:\\"), 0);
  // A root keeps its trailing separator, while the folder path above has none.
  EXPECT_EQ(GetCurrentDirectoryPath(), "C:\\");
}

// Folders standing in for drives, as the tests of the directory list use.
TEST_F(BackendWin32Test, MadeUpDrivesHoldWholeNamesBelowThemInAnyCase) {
  CreateDirectoryA((dir_ / "a").c_str(), nullptr);
  CreateDirectoryA((dir_ / "a\\deep").c_str(), nullptr);
  // "ab" starts with the whole name of "a", so a plain prefix comparison could put ab\x on the
  // wrong drive.
  CreateDirectoryA((dir_ / "ab").c_str(), nullptr);
  const tallyfix::MadeUpDrives drives(
      {{dir_ / "a", DriveType::kFixed, "", ""}, {dir_ / "ab", DriveType::kRemovable, "", ""}});
  EXPECT_EQ(drives.DriveOfPath(dir_ / "ab\\x"), dir_ / "ab");
  // The differing case must still match, and the answer is the mount point as it was given, not as
  // the path spells it.
  EXPECT_EQ(drives.DriveOfPath(dir_ / "A\\deep"), dir_ / "a");
  EXPECT_EQ(drives.DriveOfPath(dir_ / "a"), dir_ / "a");
  // The parent of both folders lies on neither drive, which is reported as an empty string.
  EXPECT_EQ(drives.DriveOfPath(dir_.path()), "");
}

TEST_F(BackendWin32Test, RefusedDirectoriesReportTheSystemsCode) {
  WriteFileBytes(dir_ / "file.txt", "x");
  const ScopedCurrentDirectory keep;
  // Gives the refusals below a known directory to leave unchanged.
  ChangeCurrentDirectory(dir_.path());
  // An existing file is told apart from a missing name: the first gives ERROR_DIRECTORY, the
  // second ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(ChangeCurrentDirectory(dir_ / "file.txt"), ERROR_DIRECTORY);  // 267
  EXPECT_EQ(ChangeCurrentDirectory(dir_ / "missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ChangeCurrentDirectory(""), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetCurrentDirectoryPath(), dir_.path());
  // A handle can be opened on folders only; for a file the result is an invalid handle, not an
  // exception.
  EXPECT_FALSE(DirectoryHandle::Open(dir_ / "file.txt").valid());
}

TEST_F(BackendWin32Test, ReadOnlyFilesAreCopiedAndReadOnlyTargetsKept) {
  WriteFileBytes(dir_ / "source.txt", "data");
  AddAttributes(dir_ / "source.txt", FILE_ATTRIBUTE_READONLY);
  WriteFileBytes(dir_ / "old.txt", "old");
  CreateDirectoryA((dir_ / "folder").c_str(), nullptr);

  EXPECT_TRUE(CopyFileReplacing(dir_ / "source.txt", dir_ / "copy.txt"));
  EXPECT_EQ(ReadFileBytes(dir_ / "copy.txt"), "data");
  // The copy takes over the read-only attribute, which makes copy.txt the protected target further
  // down.
  EXPECT_NE(GetFileAttributesA((dir_ / "copy.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  // A read-only source does not stop the replacement; only the target's own attribute counts.
  EXPECT_TRUE(CopyFileReplacing(dir_ / "source.txt", dir_ / "old.txt"));
  EXPECT_EQ(ReadFileBytes(dir_ / "old.txt"), "data");
  // A read-only target is not replaced, and the copy made beside it goes.
  WriteFileBytes(dir_ / "plain.txt", "new");
  EXPECT_FALSE(CopyFileReplacing(dir_ / "plain.txt", dir_ / "copy.txt"));
  EXPECT_EQ(ReadFileBytes(dir_ / "copy.txt"), "data");
  // Never onto the source itself, never from a folder.
  EXPECT_FALSE(CopyFileReplacing(dir_ / "source.txt", dir_ / "SOURCE.TXT"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "folder", dir_ / "folder copy"));
  // The exact set also shows that the refused copies left no temporary file and no "folder copy"
  // behind.
  EXPECT_EQ(StoredNames(dir_.path()),
            (Names{"source.txt", "old.txt", "copy.txt", "plain.txt", "folder"}));
}

TEST_F(BackendWin32Test, StaleCopiesOfGoneProcessesAreRemovedReadOnlyOnesToo) {
  // Process ids are multiples of four, so no process has this one.
  const std::string gone = "4294967";
  const std::string alive = std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA((dir_ / "temp").c_str(), nullptr));
  // The three files differ in what decides their fate: a copy of a gone process goes even when
  // read-only, a copy of a live process stays, and a name without "-copy" is not a copy temporary
  // at all.
  WriteFileBytes(dir_ / ("temp\\a.jpg.tallyfix-copy-" + gone), "partial");
  AddAttributes(dir_ / ("temp\\a.jpg.tallyfix-copy-" + gone), FILE_ATTRIBUTE_READONLY);
  WriteFileBytes(dir_ / ("temp\\b.jpg.tallyfix-copy-" + alive), "in progress");
  WriteFileBytes(dir_ / ("temp\\c.jpg.tallyfix-" + gone), "the user's");
  RemoveStaleTemporaries(DirectoryHandle::Open(dir_.path()), "temp");
  EXPECT_EQ(StoredNames(dir_ / "temp"),
            (Names{"b.jpg.tallyfix-copy-" + alive, "c.jpg.tallyfix-" + gone}));
}

TEST_F(BackendWin32Test, CaseOnlyMovesChangeTheStoredNameAndLeaveNoIntermediate) {
  WriteFileBytes(dir_ / "readme.txt", "text");
  CreateDirectoryA((dir_ / "docs").c_str(), nullptr);
  WriteFileBytes(dir_ / "docs\\inner.txt", "inside");
  WriteFileBytes(dir_ / "other", "other");
  WriteFileBytes(dir_ / "b", "b");
  const DirectoryHandle folder = DirectoryHandle::Open(dir_.path());

  // The system takes both names for the same entry, so the existing "target" is the source itself
  // and must not count as a name already taken.
  EXPECT_TRUE(MoveEntry(folder, "readme.txt", "README.TXT"));
  EXPECT_TRUE(MoveEntry(folder, "docs", "Docs"));
  // Moving an entry to the very name it has succeeds and changes nothing.
  EXPECT_TRUE(MoveEntry(folder, "Docs", "Docs"));
  EXPECT_TRUE(MoveEntry(dir_ / "b", dir_ / "c"));
  // Another entry under the new name, in any case, is never replaced.
  EXPECT_FALSE(MoveEntry(folder, "c", "OTHER"));
  // With no entry to move, a change of case fails like any other move.
  EXPECT_FALSE(MoveEntry(folder, "missing", "MISSING"));

  // The names are compared with their case, so the set proves the new spelling was stored and no
  // intermediate name remains.
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"README.TXT", "Docs", "other", "c"}));
  EXPECT_EQ(ReadFileBytes(dir_ / "Docs\\inner.txt"), "inside");
  EXPECT_EQ(ReadFileBytes(dir_ / "other"), "other");
}

// Another program takes the new name while the entry has its intermediate
// name: the second step and the way back both fail, and the entry stays
// under the visible name that holds its own.
class TakeTheNewName : public MoveStandIn {
 public:
  // Stays false when the move needs no second step, since AfterFirstStep is then not called.
  bool ran = false;

  // Runs while the entry bears its intermediate name, so README.TXT is free and the write creates
  // a new file there.
  void AfterFirstStep(const DirectoryHandle& folder, const std::string&) override {
    ran = true;
    WriteFileBytes(folder.path() + "\\README.TXT", "theirs");
  }
};

TEST_F(BackendWin32Test, EntryStrandedBetweenTheStepsKeepsAVisibleName) {
  WriteFileBytes(dir_ / "readme.txt", "mine");
  TakeTheNewName other_program;
  const bool moved =
      MoveEntry(DirectoryHandle::Open(dir_.path()), "readme.txt", "README.TXT", other_program);
  // In that case there was no moment between two steps, and the checks below would have nothing to
  // test.
  if (!other_program.ran) GTEST_SKIP() << "the system changed the case in one step";

  EXPECT_FALSE(moved);
  const std::string intermediate = CaseIntermediateName("readme.txt", 0);
  // Both files must survive: the other program's under the new name and the user's under the
  // intermediate one.
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"README.TXT", intermediate}));
  EXPECT_EQ(ReadFileBytes(dir_ / intermediate), "mine");
  EXPECT_EQ(ReadFileBytes(dir_ / "README.TXT"), "theirs");
}

// Held with an access the sharing check honours, so the system refuses
// another program's rename or removal until the handle goes.
TEST_F(BackendWin32Test, HeldFoldersRefuseRenameAndRemovalUntilReleased) {
  CreateDirectoryA((dir_ / "shown").c_str(), nullptr);
  {
    // The "\." at the end must not show in path(), which is compared with the plain folder name
    // below.
    DirectoryHandle opened = DirectoryHandle::Open(dir_ / "shown\\.");
    // Ownership passes to the new handle: the old one turns invalid, while the folder stays held
    // without a gap.
    const DirectoryHandle shown = std::move(opened);
    const DirectoryHandle work = shown.OpenWorkFolder("temp");
    ASSERT_TRUE(shown.valid());
    ASSERT_TRUE(work.valid());
    EXPECT_FALSE(opened.valid());
    EXPECT_EQ(shown.path(), dir_ / "shown");
    EXPECT_EQ(work.path(), dir_ / "shown\\temp");
    for (const std::string& folder : {work.path(), shown.path()}) {
      // The error code matters as much as the refusal: a sharing violation shows that the open
      // handle stopped the rename and not, say, a missing path.
      EXPECT_FALSE(MoveFileA(folder.c_str(), (dir_ / "moved").c_str())) << folder;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << folder;
    }
    EXPECT_FALSE(RemoveDirectoryA(work.path().c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // What a command does inside stays possible.
    WriteFileBytes(dir_ / "shown\\temp\\a.txt", "a");
    EXPECT_TRUE(MoveEntry(work, "a.txt", "b.txt"));
    EXPECT_EQ(StoredNames(work.path()), (Names{"b.txt"}));
  }
  // Both handles ended with the block. That the same rename now works shows that they alone had
  // prevented it.
  EXPECT_TRUE(MoveFileA((dir_ / "shown").c_str(), (dir_ / "moved").c_str()));
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"moved"}));
}

// A copy temporary of the short form, at the end of the longest path the
// ANSI calls take, is still found and removed.
TEST_F(BackendWin32Test, StaleCopyAtTheLengthLimitIsRemoved) {
  const std::string stale = "n0.tallyfix-copy-4294967";
  const std::string shown =
      win32_test::MakeFolderOfLength(dir_.path(), MAX_PATH - 2 - stale.size() - 5);
  const std::string temp = shown + "\\temp";
  ASSERT_TRUE(CreateDirectoryA(temp.c_str(), nullptr));
  WriteFileBytes(temp + "\\" + stale, "partial");
  ASSERT_EQ(win32_test::SystemLength(temp + "\\" + stale), static_cast<std::size_t>(MAX_PATH - 1));
  // Without this check a file that was never created would let the final one pass.
  ASSERT_EQ(StoredNames(temp), (Names{stale}));
  RemoveStaleTemporaries(DirectoryHandle::Open(shown), "temp");
  EXPECT_TRUE(StoredNames(temp).empty());
}

// Ā best-fits to A in code page 1252, and neither Ā nor Hangul exists in
// 932: such names are left out, never listed as another entry's name.
TEST_F(BackendWin32Test, NamesTheCodePageCannotHoldAreLeftOut) {
  const std::wstring folder = Wide(dir_.path());
  WriteWideFile(folder +
                    L"\\\u0100"
                    L"1.txt",
                "macron");
  // The very name that the best fit of the first file would produce, so a wrong conversion would
  // list A1.txt twice.
  WriteFileBytes(dir_ / "A1.txt", "plain");
  // The two Hangul files differ only in the character the code page lacks, so a lossy conversion
  // could not tell them apart.
  WriteWideFile(folder +
                    L"\\\uD55C"
                    L"2.txt",
                "han");
  WriteWideFile(folder +
                    L"\\\uAE00"
                    L"2.txt",
                "geul");
  // No plain "A" folder exists beside this one, so an "A" in the list could come only from a wrong
  // conversion.
  CreateDirectoryW((folder + L"\\\u0100").c_str(), nullptr);
  CreateDirectoryW((folder + L"\\\uD55C").c_str(), nullptr);
  CreateDirectoryA((dir_ / "Sub").c_str(), nullptr);
  // Four files and three folders: all of them must exist before their absence from the lists means
  // anything.
  ASSERT_EQ(StoredWideNames(folder).size(), 7u);

  EXPECT_THAT(Search(dir_.path(), EntryKind::kFile), UnorderedElementsAre("A1.txt"));
  EXPECT_THAT(Search(dir_.path(), EntryKind::kDirectory), UnorderedElementsAre("Sub"));
  EXPECT_THAT(Search(dir_.path(), EntryKind::kShownDirectory), UnorderedElementsAre("Sub"));
  // The move of A1.txt is the move of A1.txt alone.
  EXPECT_TRUE(MoveEntry(DirectoryHandle::Open(dir_.path()), "A1.txt", "a1.txt"));
  // Read through the wide calls, which can show the names the ANSI lists leave out.
  EXPECT_EQ(StoredWideNames(folder), (std::set<std::wstring>{L"\u0100"
                                                             L"1.txt",
                                                             L"a1.txt",
                                                             L"\uD55C"
                                                             L"2.txt",
                                                             L"\uAE00"
                                                             L"2.txt",
                                                             L"\u0100", L"\uD55C", L"Sub"}));
  // The content shows that the move did not touch the file whose name best-fits to the moved one.
  EXPECT_EQ(win32_test::ReadWideFile(folder + L"\\\u0100"
                                              L"1.txt"),
            "macron");
}

TEST_F(BackendWin32Test, WorkFolderIsARealFolderMadeWhenMissing) {
  const DirectoryHandle shown = DirectoryHandle::Open(dir_.path());
  ASSERT_TRUE(shown.valid());
  // The first call creates the folder and the second opens the one already there; both must
  // succeed.
  EXPECT_TRUE(shown.OpenWorkFolder("temp").valid());
  EXPECT_TRUE(shown.OpenWorkFolder("temp").valid());
  WriteFileBytes(dir_ / "file", "x");
  // A file under the wanted name is refused and, as the next check shows, neither removed nor
  // replaced.
  EXPECT_FALSE(shown.OpenWorkFolder("file").valid());
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"temp", "file"}));
}

// 表 and ソ end in the byte of "\"; the backend must neither cut a path there
// nor take it for a separator.
TEST_F(BackendWin32Test, ShiftJisNamesWhoseTrailByteIsTheSeparatorsByte) {
  // In other code pages these bytes are ordinary single characters, so the case does not arise.
  if (!win32_test::JapaneseCodePage()) GTEST_SKIP() << "the ANSI code page is not 932";
  const std::string folder = std::string(win32_test::kHyou);
  const std::string file = std::string(win32_test::kSo) + "01.txt";
  ASSERT_TRUE(MakeDirectory(dir_ / folder));
  // The operator / binds tighter than +, so the folder path is complete before the separator and
  // file name are appended as plain text.
  WriteFileBytes(dir_ / folder + "\\" + file, "sjis");

  EXPECT_THAT(Search(dir_.path(), EntryKind::kDirectory), UnorderedElementsAre(folder));
  EXPECT_THAT(Search(dir_ / folder, EntryKind::kFile), UnorderedElementsAre(file));
  const DirectoryHandle shown = DirectoryHandle::Open(dir_ / folder);
  ASSERT_TRUE(shown.valid());
  const DirectoryHandle work = shown.OpenWorkFolder("temp");
  const std::string copy = std::string(win32_test::kSo) + "11.txt";
  // Source and target are each given as a folder handle and a name, so the trail byte must survive
  // when the two are joined.
  EXPECT_TRUE(CopyFileReplacing(shown, file, work, copy));
  EXPECT_EQ(ReadFileBytes(dir_ / folder + "\\temp\\" + copy), "sjis");
  // The same bytes once more, now in whole paths that have to be taken apart instead.
  EXPECT_TRUE(MoveEntry(dir_ / folder + "\\" + file, dir_ / folder + "\\" + file + ".bak"));
  EXPECT_EQ(StoredNames(dir_ / folder), (Names{file + ".bak", "temp"}));

  const ScopedCurrentDirectory keep;
  EXPECT_EQ(ChangeCurrentDirectory(dir_ / folder), 0);
  // The path read back must still end in the full two-byte character.
  EXPECT_EQ(GetCurrentDirectoryPath(), dir_ / folder);
}

// A case change killed between MoveFileA's two renames leaves the entry under
// its intermediate name and the command's record: the next start gives the
// entry its name back and removes the record, but leaves a record its
// running command holds open, and a folder that is not the recorded one.
TEST_F(BackendWin32Test, LeftoverCaseChangeIsUndoneByItsRecord) {
  char saved[MAX_PATH] = {};
  // A length of 0 is taken as "not set", and the end of the test then removes the variable again
  // instead of setting it to an empty text.
  const bool had_saved = GetEnvironmentVariableA("LOCALAPPDATA", saved, MAX_PATH) > 0;
  const win32_test::Win32TempDir state;
  // Points the search for records at a folder of this test, so that it meets only the record
  // written below.
  ASSERT_TRUE(SetEnvironmentVariableA("LOCALAPPDATA", state.path().c_str()));
  CreateDirectoryA((dir_ / "shown").c_str(), nullptr);
  // The state after the first of the two renames: the entry exists only under its intermediate
  // name.
  WriteFileBytes(dir_ / "shown\\one.txt.tallyfix-9", "one");
  BY_HANDLE_FILE_INFORMATION identity{};
  {
    const DirectoryHandle folder = DirectoryHandle::Open(dir_ / "shown");
    // The volume's serial number and the file index identify the folder itself, whatever its path;
    // the record must carry both to match.
    ASSERT_TRUE(GetFileInformationByHandle(folder.handle(), &identity));
  }
  const std::string record = state / "Tallyfix\\changes-9-0";
  CreateDirectoryA((state / "Tallyfix").c_str(), nullptr);
  // The 64-bit index is put together from two halves: a high part of 1 and a low part of 2 give
  // 0x100000002. The change then lists the old, the intermediate and the new name, in that order.
  WriteFileBytes(record,
                 EncodeRecordHead(dir_ / "shown", identity.dwVolumeSerialNumber,
                                  (static_cast<std::uint64_t>(identity.nFileIndexHigh) << 32) |
                                      identity.nFileIndexLow) +
                     EncodeRecordedChange({"one.txt", "one.txt.tallyfix-9", "ONE.TXT"}));

  {
    // Plays the command that is still running: sharing only reads makes the system refuse others
    // who want to write or delete the record while it is open.
    const HANDLE running = CreateFileA(record.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    ResolveLeftoverChanges();
    CloseHandle(running);
  }
  // The held record was passed over, so the entry still has its intermediate name.
  EXPECT_EQ(StoredNames(dir_ / "shown"), Names{"one.txt.tallyfix-9"});

  ResolveLeftoverChanges();
  // The old name returns, not the new one: the unfinished change is undone, not completed.
  EXPECT_EQ(StoredNames(dir_ / "shown"), Names{"one.txt"});
  EXPECT_EQ(ReadFileBytes(dir_ / "shown\\one.txt"), "one");
  // Invalid attributes mean that the record is gone, so a later start finds nothing left to undo.
  EXPECT_EQ(GetFileAttributesA(record.c_str()), INVALID_FILE_ATTRIBUTES);
  // A null value removes the variable, which restores the case in which it was not set.
  SetEnvironmentVariableA("LOCALAPPDATA", had_saved ? saved : nullptr);
}

}  // namespace
}  // namespace tallyfix::platform
