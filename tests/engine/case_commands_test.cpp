#include "engine/case_commands.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <clocale>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#if !defined(_WIN32)
#include "support/case_insensitive_volume.h"
#include "support/run_as_user.h"
#endif
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "support/vector_entry_list.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;

// Puts the process in a named locale for one test and back afterwards.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

// A locale with Unicode case rules. On Windows the system's case tables
// apply whatever the C runtime's locale is; "C" is one it always has.
#if defined(_WIN32)
constexpr char kUnicodeLocale[] = "C";
#else
constexpr char kUnicodeLocale[] = "C.UTF-8";
#endif

struct MappingCase {
  std::string_view name;
  CaseTarget target;
  std::string_view mapped;
};

void ExpectMappings(const CodePage& code_page, std::initializer_list<MappingCase> cases) {
  for (const MappingCase& c : cases) {
    const std::string mapped = MapCase(c.name, c.target, code_page);
    EXPECT_EQ(mapped, c.mapped) << "name '" << c.name << "' to "
                                << (c.target == CaseTarget::kUpper ? "upper" : "lower");
  }
}

CodePage ShiftJis() { return CodePage::DoubleByte({{0x81, 0x9F}, {0xE0, 0xFC}}); }

TEST(MapCaseTest, DoubleByteChangesOnlyAsciiLettersOutsideCharacters) {
  // The test's locale must not matter: this walk ignores it.
  const ScopedLocale locale(kUnicodeLocale);
  ASSERT_TRUE(locale.ok());
  ExpectMappings(ShiftJis(), {
      {"readme.txt", CaseTarget::kUpper, "README.TXT"},
      {"Photo.JPG", CaseTarget::kLower, "photo.jpg"},
      {"", CaseTarget::kUpper, ""},
      // Full-width B: its trail byte has the value of "a".
      {"\x82\x61" "abc", CaseTarget::kUpper, "\x82\x61" "ABC"},
      {"\x82\x61\x82\x61", CaseTarget::kUpper, "\x82\x61\x82\x61"},
      // Katakana A: its trail byte has the value of "A".
      {"\x83\x41" "ABC", CaseTarget::kLower, "\x83\x41" "abc"},
      // Kanji, then letters.
      {"\x8E\xCA\x90\x5E" "abc.jpg", CaseTarget::kUpper, "\x8E\xCA\x90\x5E" "ABC.JPG"},
      // Full-width lower-case a stays lower.
      {"\x82\x81" "z", CaseTarget::kUpper, "\x82\x81" "Z"},
      // A lead byte at the end is copied as it is.
      {"ab\x82", CaseTarget::kUpper, "AB\x82"},
      {"AB\xE9", CaseTarget::kLower, "ab\xE9"},
      // Half-width katakana are single bytes and have no case.
      {"\xB1" "a", CaseTarget::kUpper, "\xB1" "A"},
  });
}

TEST(MapCaseTest, Utf8MapsCharactersThatKeepTheirLength) {
  const ScopedLocale locale(kUnicodeLocale);
  ASSERT_TRUE(locale.ok());
  ExpectMappings(CodePage::Utf8(), {
      {"readme.txt", CaseTarget::kUpper, "README.TXT"},
      {"Photo.JPG", CaseTarget::kLower, "photo.jpg"},
      {"café.txt", CaseTarget::kUpper, "CAFÉ.TXT"},
      {"ÉCOLE", CaseTarget::kLower, "école"},
      {"ärger über öl", CaseTarget::kUpper, "ÄRGER ÜBER ÖL"},
      {"σοφία", CaseTarget::kUpper, "ΣΟΦΊΑ"},
      {"ａｂｃ", CaseTarget::kUpper, "ＡＢＣ"},
      {"写真abc", CaseTarget::kUpper, "写真ABC"},
      // No single upper-case character of two bytes.
      {"straße", CaseTarget::kUpper, "STRAßE"},
      // Dotless i (two bytes) would become "I" (one byte): kept.
      {"ıi", CaseTarget::kUpper, "ıI"},
      // Kelvin sign (three bytes) would become "k" (one byte): kept.
      {"\u212A", CaseTarget::kLower, "\u212A"},
      {"", CaseTarget::kLower, ""},
  });
}

TEST(MapCaseTest, Utf8CopiesMalformedBytes) {
  const ScopedLocale locale(kUnicodeLocale);
  ASSERT_TRUE(locale.ok());
  ExpectMappings(CodePage::Utf8(), {
      {"a\xFF" "b", CaseTarget::kUpper, "A\xFF" "B"},
      // A lead byte without its continuation.
      {"\xC3" "a", CaseTarget::kUpper, "\xC3" "A"},
      {"e\xC3", CaseTarget::kUpper, "E\xC3"},
      // Latin-1 "é" is not UTF-8.
      {"caf\xE9", CaseTarget::kUpper, "CAF\xE9"},
      // Overlong "/" and an encoded surrogate.
      {"\xC0\xAF" "x", CaseTarget::kUpper, "\xC0\xAF" "X"},
      {"\xED\xA0\x80" "x", CaseTarget::kUpper, "\xED\xA0\x80" "X"},
      // A stray continuation byte before a well-formed "é".
      {"\xA9\xC3\xA9", CaseTarget::kUpper, "\xA9\xC3\x89"},
      // Beyond U+10FFFF.
      {"\xF4\x90\x80\x80" "a", CaseTarget::kUpper, "\xF4\x90\x80\x80" "A"},
  });
}

// On Windows single bytes follow the ANSI code page, whatever the C
// runtime's locale; the Windows tests have that case.
#if !defined(_WIN32)
TEST(MapCaseTest, SingleByteUsesTheLocalesByteMapping) {
  const ScopedLocale locale("C");
  ASSERT_TRUE(locale.ok());
  ExpectMappings(CodePage::SingleByte(), {
      {"readme.txt", CaseTarget::kUpper, "README.TXT"},
      {"Photo.JPG", CaseTarget::kLower, "photo.jpg"},
      // The C locale has no letters above 0x7F.
      {"caf\xE9", CaseTarget::kUpper, "CAF\xE9"},
      {"\xC9t\xC9", CaseTarget::kLower, "\xC9t\xC9"},
      {"", CaseTarget::kUpper, ""},
  });
}
#endif  // !defined(_WIN32)

TEST(MapCaseTest, KeepsTheLengthOfAnyBytes) {
  const ScopedLocale locale(kUnicodeLocale);
  ASSERT_TRUE(locale.ok());
  const CodePage code_pages[] = {ShiftJis(), CodePage::Utf8(), CodePage::SingleByte()};
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<std::size_t> length(0, 24);
  for (int round = 0; round < 2000; ++round) {
    std::string name(length(random), '\0');
    for (char& c : name) c = static_cast<char>(byte(random));
    for (const CodePage& code_page : code_pages) {
      for (const CaseTarget target : {CaseTarget::kUpper, CaseTarget::kLower}) {
        ASSERT_EQ(MapCase(name, target, code_page).size(), name.size());
      }
    }
  }
}

// Pairs of names that differ only in case, a FUSE volume and other users
// are POSIX fixtures; the Windows tests have their own for a file system
// that ignores case.
#if !defined(_WIN32)
// A fresh directory as the current directory, the names given bare as the
// commands get them.
class ChangeCaseOfSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system's code page is read from the environment once, here; the
    // mapping then follows the locale set below, and every name in these
    // tests maps alike under each kind of code page.
    CodePage::System();
    locale_ = std::make_unique<ScopedLocale>(kUnicodeLocale);
    ASSERT_TRUE(locale_->ok());
    fs::current_path(dir_.path());
  }
  void TearDown() override { locale_.reset(); }

  void Make(const std::map<std::string, std::string>& tree) const {
    for (const auto& [path, content] : tree) {
      if (content == kFolder) {
        dir_.MakeDir(path);
      } else {
        dir_.Write(path, content);
      }
    }
  }

  std::map<std::string, std::string> Tree() const { return dir_.Tree(); }

  static constexpr const char* kFolder = TempDir::kFolder;

 private:
  std::unique_ptr<ScopedLocale> locale_;
  const ScopedCurrentDirectory saved_directory_;
  TempDir dir_;
};

TEST_F(ChangeCaseOfSelectionTest, RenamesEachSelectedEntryInPlace) {
  const struct {
    const char* what;
    std::map<std::string, std::string> before;
    std::vector<VectorEntryList::Entry> list;
    ListMode list_mode;
    CaseTarget target;
    std::map<std::string, std::string> after;
  } cases[] = {
      {"selected files only",
       {{"readme.txt", "r"}, {"Photo.JPG", "p"}, {"notes.txt", "n"}},
       {{"notes.txt", false}, {"Photo.JPG", true}, {"readme.txt", true}},
       ListMode::kFile,
       CaseTarget::kUpper,
       {{"README.TXT", "r"}, {"PHOTO.JPG", "p"}, {"notes.txt", "n"}}},
      {"to lower case",
       {{"Photo.JPG", "p"}, {"README", "r"}},
       {{"Photo.JPG", true}, {"README", true}},
       ListMode::kFile,
       CaseTarget::kLower,
       {{"photo.jpg", "p"}, {"readme", "r"}}},
      {"folders, their contents untouched",
       {{"docs", kFolder}, {"docs/inner.txt", "i"}, {"docs/sub", kFolder}, {"Pics", kFolder}},
       {{"docs", true}, {"Pics", true}},
       ListMode::kFolder,
       CaseTarget::kUpper,
       {{"DOCS", kFolder}, {"DOCS/inner.txt", "i"}, {"DOCS/sub", kFolder}, {"PICS", kFolder}}},
      {"a name already in the target case",
       {{"README.TXT", "r"}, {"a.txt", "a"}},
       {{"README.TXT", true}, {"a.txt", true}},
       ListMode::kFile,
       CaseTarget::kUpper,
       {{"README.TXT", "r"}, {"A.TXT", "a"}}},
      {"an entry that vanished before its turn",
       {{"next.txt", "n"}},
       {{"gone.txt", true}, {"next.txt", true}},
       ListMode::kFile,
       CaseTarget::kUpper,
       {{"NEXT.TXT", "n"}}},
      {"a target that is another entry",
       {{"a.txt", "lower"}, {"A.TXT", "upper"}, {"b", "b"}, {"dir", kFolder}, {"DIR", "file"}},
       {{"a.txt", true}, {"A.TXT", true}, {"b", true}, {"dir", true}, {"DIR", true}},
       ListMode::kFile,
       CaseTarget::kUpper,
       {{"a.txt", "lower"}, {"A.TXT", "upper"}, {"B", "b"}, {"dir", kFolder}, {"DIR", "file"}}},
      {"a target that is another entry, to lower case",
       {{"a.txt", "lower"}, {"A.TXT", "upper"}},
       {{"a.txt", true}, {"A.TXT", true}},
       ListMode::kFile,
       CaseTarget::kLower,
       {{"a.txt", "lower"}, {"A.TXT", "upper"}}},
      {"a name that is not UTF-8",
       {{"caf\xE9.txt", "c"}, {"\xFF" "x", "f"}},
       {{"caf\xE9.txt", true}, {"\xFF" "x", true}},
       ListMode::kFile,
       CaseTarget::kUpper,
       {{"CAF\xE9.TXT", "c"}, {"\xFF" "X", "f"}}},
      {"no selection",
       {{"readme.txt", "r"}, {"docs", kFolder}},
       {{"docs", false}, {"readme.txt", false}},
       ListMode::kFile,
       CaseTarget::kUpper,
       {{"readme.txt", "r"}, {"docs", kFolder}}},
      {"an empty list",
       {{"readme.txt", "r"}},
       {},
       ListMode::kFolder,
       CaseTarget::kLower,
       {{"readme.txt", "r"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
      fs::remove_all(entry.path());
    }
    Make(c.before);
    const VectorEntryList list(c.list);

    ChangeCaseOfSelection(list, c.list_mode, c.target);

    EXPECT_EQ(Tree(), c.after);
  }
}

// On a case-insensitive volume each change is a move of an entry onto its
// own name, made through a visible intermediate name that never stays.
TEST(ChangeCaseOnCaseInsensitiveVolumeTest, RenamesEachSelectedEntryInPlace) {
  CaseInsensitiveVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  CodePage::System();
  const ScopedLocale locale(kUnicodeLocale);
  ASSERT_TRUE(locale.ok());
  std::ofstream(volume / "readme.txt") << "r";
  std::ofstream(volume / "Photo.JPG") << "p";
  std::ofstream(volume / "notes.txt") << "n";
  fs::create_directory(volume / "docs");
  std::ofstream(volume / "docs/inner.txt") << "i";
  const fs::path saved = fs::current_path();
  fs::current_path(volume.path());

  ChangeCaseOfSelection(VectorEntryList({{"docs", true}, {"notes.txt", false},
                                         {"Photo.JPG", true}, {"readme.txt", true}}),
                        ListMode::kFile, CaseTarget::kUpper);
  std::set<std::string> upper;
  for (const auto& entry : fs::directory_iterator(".")) upper.insert(entry.path().filename());
  ChangeCaseOfSelection(VectorEntryList({{"PHOTO.JPG", true}}), ListMode::kFile,
                        CaseTarget::kLower);
  std::set<std::string> lower;
  for (const auto& entry : fs::directory_iterator(".")) lower.insert(entry.path().filename());
  fs::current_path(saved);

  EXPECT_EQ(upper, (std::set<std::string>{"DOCS", "PHOTO.JPG", "README.TXT", "notes.txt"}));
  EXPECT_EQ(lower, (std::set<std::string>{"DOCS", "photo.jpg", "README.TXT", "notes.txt"}));
  EXPECT_TRUE(fs::exists(volume / "DOCS/inner.txt"));
}

// A folder its owner may enter and change but not list: the entries are
// still renamed, as the names come from the command's list.
TEST(ChangeCaseAsAnotherUserTest, RenamesInAFolderThatCannotBeListed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the command as another user";
  constexpr uid_t kUser = 61010;
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  dir.MakeDir("drop");
  dir.Write("drop/readme.txt", "r");
  ASSERT_EQ(chown((dir / "drop").c_str(), kUser, kUser), 0);
  ASSERT_EQ(chmod((dir / "drop").c_str(), 0300), 0);

  const int exit_code = RunAsUser(kUser, dir, {"upper", dir / "drop", "file", "readme.txt"});
  if (exit_code == 127) GTEST_SKIP() << "setpriv is not available here";
  ASSERT_EQ(exit_code, 0);

  ASSERT_EQ(chmod((dir / "drop").c_str(), 0700), 0);
  EXPECT_EQ(dir.Names("drop"), (std::set<std::string>{"README.TXT"}));
}
#endif  // !defined(_WIN32)

}  // namespace
}  // namespace tallyfix
