#include "engine/case_commands.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace tallyfix {
namespace {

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
  const ScopedLocale locale("C.UTF-8");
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
  const ScopedLocale locale("C.UTF-8");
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
  const ScopedLocale locale("C.UTF-8");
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

TEST(MapCaseTest, KeepsTheLengthOfAnyBytes) {
  const ScopedLocale locale("C.UTF-8");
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

}  // namespace
}  // namespace tallyfix
