// The engine's commands and directories on Windows itself: drive roots,
// refusals, case changes on a file system that ignores case, read-only and
// Shift-JIS names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "engine/case_commands.h"
#include "engine/code_page.h"
#include "engine/current_directory.h"
#include "engine/entry_listing.h"
#include "engine/errors.h"
#include "engine/renumber_command.h"
#include "engine/shown_directory.h"
#include "platform/drives.h"
#include "support/made_up_drives.h"
#include "support/scoped_current_directory.h"
#include "support/vector_entry_list.h"
#include "support/win32_fixtures.h"

namespace tallyfix {
namespace {

using ::testing::UnorderedElementsAre;
using Names = std::set<std::string>;
using win32_test::AddAttributes;
using win32_test::ReadFileBytes;
using win32_test::StoredNames;
using win32_test::WriteFileBytes;

class CommandsWin32Test : public ::testing::Test {
 protected:
  const ScopedCurrentDirectory saved_directory_;
  win32_test::Win32TempDir dir_;
};

TEST_F(CommandsWin32Test, ARefusedDirectoryReportsTheSystemsCode) {
  WriteFileBytes(dir_ / "file.txt", "x");
  EnterDirectory(dir_.path());
  try {
    EnterDirectory(dir_ / "file.txt");
    FAIL() << "no error";
  } catch (const InOutError& error) {
    EXPECT_EQ(error.code(), 267);
    EXPECT_STREQ(error.what(), "I/O エラー (267)");
  }
  EXPECT_EQ(CurrentDirectory(), dir_.path());
}

TEST_F(CommandsWin32Test, DriveRootKeepsItsSeparatorAndItsRowsFollowIt) {
  ShownDirectory shown(platform::SystemDrives());
  shown.Enter("C:\\windows\\..");
  EXPECT_EQ(shown.Path(), "C:\\");
  EXPECT_EQ(shown.Drive(), "C:\\");
  EXPECT_EQ(shown.LevelPath(0), "C:\\");
  EXPECT_EQ(shown.SubdirectoryPath("windows"), "C:\\windows");

  CreateDirectoryA((dir_ / "Sub").c_str(), nullptr);
  CreateDirectoryA((dir_ / "Hidden").c_str(), nullptr);
  AddAttributes(dir_ / "Hidden", FILE_ATTRIBUTE_HIDDEN);
  shown.Enter(dir_ / "Sub\\..");
  EXPECT_EQ(shown.Path(), dir_.path());
  EXPECT_THAT(shown.ShownSubdirectories(), UnorderedElementsAre("Sub"));
  VectorEntryList all;
  GetSubDirectories(shown.Path(), all);
  EXPECT_THAT(all.Names(), UnorderedElementsAre("Sub", "Hidden"));
}

// Folders standing in for drives remember the directory last entered below
// them, whatever the case of the path.
TEST_F(CommandsWin32Test, EachMadeUpDriveRemembersItsLastDirectory) {
  CreateDirectoryA((dir_ / "a").c_str(), nullptr);
  CreateDirectoryA((dir_ / "a\\deep").c_str(), nullptr);
  CreateDirectoryA((dir_ / "ab").c_str(), nullptr);
  const MadeUpDrives drives({{dir_ / "a", platform::DriveType::kFixed, "", ""},
                             {dir_ / "ab", platform::DriveType::kRemovable, "", ""}});
  EnterDirectory(dir_.path());
  ShownDirectory shown(drives);
  EXPECT_EQ(shown.DriveCurrentDirectory(dir_ / "a"), dir_ / "a");
  shown.Enter(dir_ / "a\\deep");
  shown.Enter(dir_ / "ab");
  EXPECT_EQ(shown.DriveCurrentDirectory(dir_ / "a"), dir_ / "a\\deep");
  EXPECT_EQ(shown.DriveCurrentDirectory(dir_ / "ab"), dir_ / "ab");
}

// The file system ignores case, so every change goes through the visible
// intermediate name, which never stays.
TEST_F(CommandsWin32Test, CaseCommandsRenameInPlaceAndNeverOntoAnotherEntry) {
  WriteFileBytes(dir_ / "readme.txt", "r");
  WriteFileBytes(dir_ / "Photo.JPG", "p");
  WriteFileBytes(dir_ / "notes.txt", "n");
  CreateDirectoryA((dir_ / "docs").c_str(), nullptr);
  WriteFileBytes(dir_ / "docs\\inner.txt", "i");
  WriteFileBytes(dir_ / "b.txt", "b");
  EnterDirectory(dir_.path());

  ChangeCaseOfSelection(VectorEntryList({{"notes.txt", false},
                                         {"Photo.JPG", true},
                                         {"readme.txt", true},
                                         {"gone.txt", true},
                                         {"b.txt", true}}),
                        ListMode::kFile, CaseTarget::kUpper);
  ChangeCaseOfSelection(VectorEntryList({{"docs", true}}), ListMode::kFolder, CaseTarget::kUpper);
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"PHOTO.JPG", "README.TXT", "notes.txt", "B.TXT", "DOCS"}));
  EXPECT_EQ(ReadFileBytes(dir_ / "DOCS\\inner.txt"), "i");

  ChangeCaseOfSelection(VectorEntryList({{"PHOTO.JPG", true}}), ListMode::kFile,
                        CaseTarget::kLower);
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"photo.jpg", "README.TXT", "notes.txt", "B.TXT", "DOCS"}));
  EXPECT_EQ(ReadFileBytes(dir_ / "photo.jpg"), "p");
}

// A trail byte that looks like a letter or like "\" stays as it is; single
// bytes map by the system's own case rules (é to É in code page 1252).
TEST_F(CommandsWin32Test, CaseCommandsFollowTheAnsiCodePage) {
  std::string name;
  std::string upper;
  if (win32_test::JapaneseCodePage()) {
    name = std::string(win32_test::kDi) + "a" + win32_test::kSo + "x.txt";
    upper = std::string(win32_test::kDi) + "A" + win32_test::kSo + "X.TXT";
  } else if (GetACP() == 1252) {
    name = "caf\xE9.txt";
    upper = "CAF\xC9.TXT";
  } else {
    GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", neither 932 nor 1252";
  }
  EXPECT_EQ(MapCase(name, CaseTarget::kUpper, CodePage::System()), upper);
  WriteFileBytes(dir_ / name, "bytes");
  EnterDirectory(dir_.path());
  ChangeCaseOfSelection(VectorEntryList({{name, true}}), ListMode::kFile, CaseTarget::kUpper);
  EXPECT_EQ(StoredNames(dir_.path()), (Names{upper}));
  EXPECT_EQ(ReadFileBytes(dir_ / upper), "bytes");
}

TEST_F(CommandsWin32Test, RenumberCopiesReadOnlyFilesAndKeepsReadOnlyCopies) {
  WriteFileBytes(dir_ / "photo01.jpg", "one");
  AddAttributes(dir_ / "photo01.jpg", FILE_ATTRIBUTE_READONLY);
  WriteFileBytes(dir_ / "photo1.jpg", "other");
  RenumberSelection(dir_.path(), VectorEntryList({{"photo01.jpg", true}}), ListMode::kFile, "10");
  EXPECT_EQ(ReadFileBytes(dir_ / "temp\\photo11.jpg"), "one");
  // The read-only copy is the system's to keep: a later copy does not replace it.
  RenumberSelection(dir_.path(), VectorEntryList({{"photo1.jpg", true}}), ListMode::kFile, "10");
  EXPECT_EQ(ReadFileBytes(dir_ / "temp\\photo11.jpg"), "one");
  EXPECT_EQ(StoredNames(dir_ / "temp"), (Names{"photo11.jpg"}));
}

// The digits after a double-byte character are found and renumbered, and
// the work folder of a folder whose name ends in the byte of "\" is its own.
TEST_F(CommandsWin32Test, RenumberShiftJisNames) {
  if (!win32_test::JapaneseCodePage()) GTEST_SKIP() << "the ANSI code page is not 932";
  const std::string shown = dir_ / win32_test::kHyou;
  const std::string name = std::string(win32_test::kSo) + "01.txt";
  CreateDirectoryA(shown.c_str(), nullptr);
  WriteFileBytes(shown + "\\" + name, "sjis");
  const std::string folder = std::string(win32_test::kSo) + "9";
  CreateDirectoryA((shown + "\\" + folder).c_str(), nullptr);

  RenumberSelection(shown, VectorEntryList({{name, true}}), ListMode::kFile, "10");
  RenumberSelection(shown, VectorEntryList({{folder, true}}), ListMode::kFolder, "1");

  EXPECT_EQ(StoredNames(shown + "\\temp"),
            (Names{std::string(win32_test::kSo) + "11.txt", std::string(win32_test::kSo) + "10"}));
  EXPECT_EQ(ReadFileBytes(shown + "\\temp\\" + win32_test::kSo + "11.txt"), "sjis");
  EXPECT_EQ(StoredNames(dir_.path()), (Names{win32_test::kHyou}));
}

}  // namespace
}  // namespace tallyfix
