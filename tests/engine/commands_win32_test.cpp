// The engine's commands and directories on Windows itself: drive roots,
// refusals, case changes on a file system that ignores case, read-only and
// Shift-JIS names, folders held for the whole command, paths at the length
// limit and names the code page cannot hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/case_commands.h"
#include "engine/code_page.h"
#include "engine/command_progress.h"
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
using win32_test::StoredWideNames;
using win32_test::SystemLength;
using win32_test::Wide;
using win32_test::WriteFileBytes;
using win32_test::WriteWideFile;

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

// Between the first and the second entry another program tries to rename
// the work folder and the shown folder away and to put an impostor holding
// entries of the same names at the shown folder's path. The current
// directory is left first, so the command's own hold is all that stands.
class SwapBetweenEntries : public CommandProgress {
 public:
  SwapBetweenEntries(std::string shown, std::string elsewhere)
      : shown_(std::move(shown)), elsewhere_(std::move(elsewhere)) {}

  bool BeforeEntry(int done, int, std::string_view) override {
    if (done != 1) return true;
    SetCurrentDirectoryA(elsewhere_.c_str());
    for (const std::string& folder : {shown_ + "\\temp", shown_}) {
      if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
      refusals.push_back(MoveFileA(folder.c_str(), (folder + "-aside").c_str()) ? 0 : GetLastError());
    }
    if (CreateDirectoryA(shown_.c_str(), nullptr)) {
      WriteFileBytes(shown_ + "\\a01.txt", "impostor");
      WriteFileBytes(shown_ + "\\b01.txt", "impostor");
    }
    return true;
  }

  std::vector<DWORD> refusals;

 private:
  std::string shown_;
  std::string elsewhere_;
};

TEST_F(CommandsWin32Test, RenumberHoldsTheShownAndTheWorkFolderToItsEnd) {
  const std::string shown = dir_ / "pics";
  CreateDirectoryA(shown.c_str(), nullptr);
  WriteFileBytes(shown + "\\a01.txt", "a");
  WriteFileBytes(shown + "\\b01.txt", "b");
  SwapBetweenEntries swap(shown, dir_.path());
  RenumberSelection(shown, VectorEntryList({{"a01.txt", true}, {"b01.txt", true}}),
                    ListMode::kFile, "1", swap);

  EXPECT_EQ(swap.refusals, (std::vector<DWORD>{ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION}));
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"pics"}));
  EXPECT_EQ(StoredNames(shown + "\\temp"), (Names{"a02.txt", "b02.txt"}));
  EXPECT_EQ(ReadFileBytes(shown + "\\temp\\b02.txt"), "b");
  // Released with the command's end.
  EXPECT_TRUE(MoveFileA(shown.c_str(), (shown + "-later").c_str()));
}

TEST_F(CommandsWin32Test, CaseCommandHoldsItsFolderToItsEnd) {
  const std::string shown = dir_ / "pics";
  CreateDirectoryA(shown.c_str(), nullptr);
  WriteFileBytes(shown + "\\a01.txt", "a");
  WriteFileBytes(shown + "\\b01.txt", "b");
  EnterDirectory(shown);
  SwapBetweenEntries swap(shown, dir_.path());
  ChangeCaseOfSelection(VectorEntryList({{"a01.txt", true}, {"b01.txt", true}}), ListMode::kFile,
                        CaseTarget::kUpper, swap);

  EXPECT_EQ(swap.refusals, (std::vector<DWORD>{ERROR_SHARING_VIOLATION}));
  EXPECT_EQ(StoredNames(dir_.path()), (Names{"pics"}));
  EXPECT_EQ(StoredNames(shown), (Names{"A01.TXT", "B01.TXT"}));
  EXPECT_EQ(ReadFileBytes(shown + "\\B01.TXT"), "b");
  EXPECT_TRUE(MoveFileA(shown.c_str(), (shown + "-later").c_str()));
}

// Each case in a folder of its own, below a part of the name that tells
// the cases apart.
std::string CaseFolder(const win32_test::Win32TempDir& dir, std::size_t index) {
  const std::string base = dir / ("case" + std::to_string(index));
  CreateDirectoryA(base.c_str(), nullptr);
  return base;
}

// Up to MAX_PATH less its closing zero, the longest path the ANSI calls
// take; from 242 characters on the copy temporary takes its short form,
// and near the end, where not even its mark fits, the copy goes straight
// to the target.
TEST_F(CommandsWin32Test, RenumberWritesTargetsUpToTheLengthLimit) {
  struct Row {
    std::size_t target_length;
    std::string name;
    std::string new_name;
  };
  const std::string long_name = "photo-of-a-long-summer-day-01.jpg";
  const std::string long_new = "photo-of-a-long-summer-day-02.jpg";
  const std::vector<Row> rows = {
      {240, "n01.txt", "n02.txt"}, {244, "n01.txt", "n02.txt"}, {250, "n01.txt", "n02.txt"},
      {255, "n01.txt", "n02.txt"}, {259, "n01.txt", "n02.txt"}, {240, long_name, long_new},
      {252, long_name, long_new},  {259, long_name, long_new},
  };
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const Row& row = rows[index];
    const std::string shown = win32_test::MakeFolderOfLength(
        CaseFolder(dir_, index), row.target_length - 6 - row.new_name.size());
    const std::string work = shown + "\\temp";
    const std::string target = work + "\\" + row.new_name;
    CreateDirectoryW(win32_test::LongPath(Wide(work)).c_str(), nullptr);
    WriteFileBytes(target, "old");
    WriteFileBytes(shown + "\\" + row.name, "new");
    ASSERT_EQ(SystemLength(target), row.target_length);

    RenumberSelection(shown, VectorEntryList({{row.name, true}}), ListMode::kFile, "1");
    EXPECT_EQ(StoredNames(work), (Names{row.new_name})) << row.target_length << " " << row.name;
    EXPECT_EQ(ReadFileBytes(target), "new") << row.target_length << " " << row.name;
    EXPECT_EQ(StoredNames(shown), (Names{row.name, "temp"}));
  }
}

// Up to the longest path the ANSI calls take, every case change is made:
// where the system needs an intermediate name whose path would pass that
// limit, the move reaches it through the long form of the path.
TEST_F(CommandsWin32Test, CaseCommandsRenameUpToTheLengthLimit) {
  struct Row {
    std::size_t path_length;
    std::string name;
    ListMode mode;
  };
  const std::string long_name = "a-longer-file-name-abcdefg.txt";
  const std::vector<Row> rows = {
      {240, "abcdefg.txt", ListMode::kFile},   {249, "abcdefg.txt", ListMode::kFile},
      {254, "abcdefg.txt", ListMode::kFile},   {257, "abcdefg.txt", ListMode::kFile},
      {259, "abcdefg.txt", ListMode::kFile},   {249, "abcdefg.dir", ListMode::kFolder},
      {253, "abcdefg.dir", ListMode::kFolder}, {250, long_name, ListMode::kFile},
      {259, long_name, ListMode::kFile},
  };
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const Row& row = rows[index];
    const std::string folder = win32_test::MakeFolderOfLength(
        CaseFolder(dir_, index), row.path_length - 1 - row.name.size());
    const std::string path = folder + "\\" + row.name;
    if (row.mode == ListMode::kFolder) {
      CreateDirectoryW(win32_test::LongPath(Wide(path)).c_str(), nullptr);
      WriteFileBytes(path + "\\inner", "inside");
    } else {
      WriteFileBytes(path, "mine");
    }
    ASSERT_EQ(SystemLength(path), row.path_length);

    EnterDirectory(folder);
    ChangeCaseOfSelection(VectorEntryList({{row.name, true}}), row.mode, CaseTarget::kUpper);
    EnterDirectory(dir_.path());
    const std::string upper = MapCase(row.name, CaseTarget::kUpper, CodePage::System());
    EXPECT_EQ(StoredNames(folder), (Names{upper})) << row.path_length << " " << row.name;
    const std::string now = folder + "\\" + upper;
    EXPECT_EQ(ReadFileBytes(row.mode == ListMode::kFolder ? now + "\\inner" : now),
              row.mode == ListMode::kFolder ? "inside" : "mine");
  }
}

// Ā best-fits to A in code page 1252, and neither Ā nor Hangul exists in
// 932. Such names are left out of the lists, so the list never shows two
// rows of one name, and no command reaches an entry that was not selected.
TEST_F(CommandsWin32Test, NamesTheCodePageCannotHoldAreLeftOutAndUntouched) {
  const std::wstring folder = Wide(dir_.path());
  const std::wstring macron = L"\u0100" L"1.txt";
  const std::wstring han = L"\uD55C" L"2.txt";
  const std::wstring geul = L"\uAE00" L"2.txt";
  WriteWideFile(folder + L"\\" + macron, "macron");
  WriteWideFile(folder + L"\\" + han, "han");
  WriteWideFile(folder + L"\\" + geul, "geul");
  WriteFileBytes(dir_ / "A1.txt", "plain");
  WriteFileBytes(dir_ / "b1.txt", "b");
  CreateDirectoryW((folder + L"\\\uD55C").c_str(), nullptr);
  EnterDirectory(dir_.path());

  const std::vector<std::string> files = GetFiles(dir_.path());
  EXPECT_THAT(files, UnorderedElementsAre("A1.txt", "b1.txt"));
  VectorEntryList folders;
  GetSubDirectories(dir_.path(), folders);
  EXPECT_TRUE(folders.Names().empty());

  // Every listed entry but A1.txt selected, as the user would.
  std::vector<VectorEntryList::Entry> rows;
  for (const std::string& name : files) rows.push_back({name, name != "A1.txt"});
  RenumberSelection(dir_.path(), VectorEntryList(rows), ListMode::kFile, "1");
  ChangeCaseOfSelection(VectorEntryList(rows), ListMode::kFile, CaseTarget::kLower);
  ChangeCaseOfSelection(VectorEntryList(rows), ListMode::kFile, CaseTarget::kUpper);

  EXPECT_EQ(StoredWideNames(folder), (std::set<std::wstring>{macron, han, geul, L"A1.txt",
                                                             L"B1.TXT", L"temp", L"\uD55C"}));
  EXPECT_EQ(StoredNames(dir_ / "temp"), (Names{"b2.txt"}));
  EXPECT_EQ(win32_test::ReadWideFile(folder + L"\\" + macron), "macron");
  EXPECT_EQ(ReadFileBytes(dir_ / "A1.txt"), "plain");
}

}  // namespace
}  // namespace tallyfix
