// Names stay bytes in the ANSI code page end to end and are decoded only for
// display, in a Japanese (932) and a Western (1252) code page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/win32_window_fixture.h"
#include "ui/win32/wide_text.h"

namespace tallyfix::win32_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs names with bytes outside ASCII through listing, renumbering and upper-casing, and checks
// the bytes on disk apart from the text on screen. A case holds one name as bytes, its decoded
// form and the two names the commands must produce. The parameterised test writes the file, opens
// the window and compares; a case whose code page is not the system's is skipped. A separate test
// checks the conversion functions without a window.
struct NameCase {
  const char* what;
  UINT code_page;
  std::string name;
  std::wstring shown;
  std::string upper;
  std::string renumbered;
};

class NamesWin32Test : public Win32WindowTest, public testing::WithParamInterface<NameCase> {
 protected:
  void SetUp() override {
    // The code page belongs to the system, so a run covers just the cases that match it and
    // reports the others as skipped. This must come before the test body, which would otherwise
    // compare against a wrong decoding.
    if (GetACP() != GetParam().code_page) {
      GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", the case is for "
                   << GetParam().code_page;
    }
  }
};

TEST_P(NamesWin32Test, ShowDecodedAndRenumberAndChangeCaseAsBytes) {
  const NameCase& name = GetParam();
  Write(name.name, "bytes");
  // The folder's name ends in an ASCII letter right after the name's bytes, so a decoding that
  // lost its place in a byte pair would show here.
  MakeFolder(name.name + "d");
  Open();
  ASSERT_THAT(Entries(), ElementsAre(name.name));
  EXPECT_EQ(form_->FileListBox1->RowText(0), name.shown);
  const int folder_row = RowOf(DirectoryRows(), name.name + "d");
  EXPECT_EQ(form_->DirectoryListBox1->RowText(folder_row), name.shown + L"d");

  Select(name.name);
  Renumber(L"1");
  // Adding 1 turns 01 into 02 with its zero kept, and 9 into 10, one digit longer. The bytes
  // before the number must come through unchanged.
  EXPECT_EQ(ReadFileBytes(At("temp\\" + name.renumbered)), "bytes");

  Select(name.name);
  Click(form_->UpperBtn);
  EXPECT_THAT(StoredNames(root_), Contains(name.upper));
  EXPECT_THAT(Entries(), ElementsAre(name.upper));
  EXPECT_THAT(error_box_.texts, IsEmpty());
}

// The literals are split after a hex escape where a hex digit follows: "\x5E01abc" in one piece
// would read 01abc as part of the escape.
INSTANTIATE_TEST_SUITE_P(CodePages, NamesWin32Test,
                         testing::Values(
                             // 写真 and ヂ, whose trail byte is "a": neither changes case.
                             NameCase{"ShiftJis", 932,
                                      "\x8E\xCA\x90\x5E"
                                      "01abc.txt",
                                      L"写真01abc.txt",
                                      "\x8E\xCA\x90\x5E"
                                      "01ABC.TXT",
                                      "\x8E\xCA\x90\x5E"
                                      "02abc.txt"},
                             NameCase{"ShiftJisTrailByteLikeALetter", 932,
                                      "\x83\x61"
                                      "9b.txt",
                                      L"ヂ9b.txt",
                                      "\x83\x61"
                                      "9B.TXT",
                                      "\x83\x61"
                                      "10b.txt"},
                             // The system's case mapping takes accented letters too.
                             NameCase{"Western", 1252,
                                      "r\xE9sum\xE9"
                                      "7.txt",
                                      L"résumé7.txt",
                                      "R\xC9SUM\xC9"
                                      "7.TXT",
                                      "r\xE9sum\xE9"
                                      "8.txt"}),
                         [](const testing::TestParamInfo<NameCase>& case_info) {
                           return std::string(case_info.param.what);
                         });

TEST(WideTextTest, CaptionsComeFromUtf8AndNamesFromTheAnsiCodePage) {
  EXPECT_EQ(WideFromUtf8("小→大文字"), L"小→大文字");
  EXPECT_EQ(Utf8FromWide(L"数値入力ダイアログ"), "数値入力ダイアログ");
  EXPECT_EQ(WideFromAnsi("plain.txt"), L"plain.txt");
  EXPECT_EQ(WideFromAnsi(""), L"");
  // In code page 932 the second byte of 表 is 5C, the backslash's value, so decoding must take the
  // pair as a whole.
  EXPECT_EQ(WideFromAnsi(GetACP() == 932 ? "\x95\x5C" : "\xE9"), GetACP() == 932 ? L"表" : L"é");
}

}  // namespace
}  // namespace tallyfix::win32_test
