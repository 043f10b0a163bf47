// Names decoded for display with a code set, falling back to UTF-8.
#include "ui/qt/display_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tallyfix {
namespace {

struct DecodeCase {
  const char* label;
  const char* code_set;
  // The bytes as they stand in the file system, not yet text.
  std::string name;
  const char* shown;  // UTF-8
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// bytes.
void PrintTo(const DecodeCase& param, std::ostream* out) { *out << param.label; }

class NameDecoderTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(NameDecoderTest, ShowsTheNameAsTheCodeSetReadsIt) {
  const DecodeCase& param = GetParam();
  // A code set name that is not known still gives a working decoder, which reads names as UTF-8.
  EXPECT_EQ(NameDecoder(param.code_set).Decode(param.name), QString::fromUtf8(param.shown));
}

// The fallback applies to the whole name: one sequence that is not valid Shift_JIS makes all of it
// be read as UTF-8, where bad bytes become U+FFFD. In "\x95\x5c" the second byte equals an ASCII
// backslash but belongs to the character. "ANSI_X3.4-1968" is ASCII, which has no bytes above
// 0x7f, so those names fall back too.
INSTANTIATE_TEST_SUITE_P(
    CodeSets, NameDecoderTest,
    testing::Values(DecodeCase{"ShiftJis", "SHIFT_JIS", "\x8e\xca\x90\x5e.jpg", "写真.jpg"},
                    DecodeCase{"ShiftJisTrailByteIsNoSeparator", "SHIFT_JIS", "\x95\x5c", "表"},
                    DecodeCase{"ShiftJisAscii", "SHIFT_JIS", "a~b\\c", "a~b\\c"},
                    DecodeCase{"ShiftJisLoneLeadByteFallsBackToUtf8", "SHIFT_JIS", "a\x81",
                               "a\uFFFD"},
                    DecodeCase{"ShiftJisUndecodableNameFallsBackToUtf8", "SHIFT_JIS",
                               "\xe5\x86\x99\xe7\x9c\x9f\xff", "写真\uFFFD"},
                    DecodeCase{"EucJp", "EUC-JP", "\xbc\xcc\xbf\xbf", "写真"},
                    DecodeCase{"Latin1", "ISO-8859-1", "caf\xe9", "café"},
                    DecodeCase{"Utf8", "UTF-8", "\xe5\x86\x99\xe7\x9c\x9f", "写真"},
                    DecodeCase{"Utf8InvalidBytes", "UTF-8", "bad\xff\xfe", "bad\uFFFD\uFFFD"},
                    DecodeCase{"AsciiLocaleShowsUtf8Names", "ANSI_X3.4-1968",
                               "\xe5\x86\x99\xe7\x9c\x9f", "写真"},
                    DecodeCase{"UnknownCodeSetAsUtf8", "NO-SUCH-CODE-SET", "caf\xc3\xa9", "café"}),
    [](const testing::TestParamInfo<DecodeCase>& param_info) { return param_info.param.label; });

}  // namespace
}  // namespace tallyfix
