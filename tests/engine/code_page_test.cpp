/*
 * Checks how CodePage sorts the bytes of a name into single, lead and trail bytes, and which code
 * page a code set's name selects. Kinds asks KindAt about each offset in turn, so an expected list
 * holds one kind per byte. LeadRanges turns the yes-or-no answers of IsLeadByte back into ranges,
 * so a whole lead set compares as a short list.
 */
#include "engine/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tallyfix {
namespace {

// The gap from 0xA0 to 0xDF holds the half-width katakana, which are single bytes.
CodePage ShiftJis() { return CodePage::DoubleByte({{0x81, 0x9F}, {0xE0, 0xFC}}); }

std::vector<ByteKind> Kinds(const CodePage& page, const std::string& name) {
  std::vector<ByteKind> kinds;
  for (std::size_t i = 0; i < name.size(); ++i) kinds.push_back(page.KindAt(name, i));
  return kinds;
}

constexpr ByteKind S = ByteKind::kSingle;
constexpr ByteKind L = ByteKind::kLead;
constexpr ByteKind T = ByteKind::kTrail;

// A byte's kind depends on the unbroken run of lead-set bytes before it: after 0x81 0x81 the "1"
// is single, but after three of them the third is a lead byte and takes the "1" as its trail.
TEST(CodePageTest, ShiftJisKindsFollowTheParityOfLeadBytesBefore) {
  const struct {
    // A std::string, not a C string, as one row has a zero byte inside the name.
    std::string name;
    std::vector<ByteKind> kinds;
  } cases[] = {
      {"a1", {S, S}},
      {"\x8E\xCA\x90\x5E" "01", {L, T, L, T, S, S}},
      // Trail bytes that are themselves in the lead set keep the parity.
      {"\x81\x81\x81" "1", {L, T, L, T}},
      {"\x81\x81" "1", {L, T, S}},
      // A trail byte with the value of a digit is not a digit.
      {"\x82\x30" "5", {L, T, S}},
      // A lead byte at the end stays a lead byte.
      {"ab\x82", {S, S, L}},
      // A zero byte is always single, even where a trail byte would stand.
      {std::string("\x82\0" "1", 3), {L, S, S}},
  };
  const CodePage page = ShiftJis();
  for (const auto& c : cases) EXPECT_EQ(Kinds(page, c.name), c.kinds);
}

TEST(CodePageTest, SingleByteAndUtf8HaveOnlySingleBytes) {
  // Shift_JIS would pair these bytes, and the last three are one UTF-8 character; still each must
  // count as single.
  const std::string name = "\x82\x61\xE5\x86\x99";
  for (const CodePage& page : {CodePage::SingleByte(), CodePage::Utf8()}) {
    EXPECT_FALSE(page.IsDoubleByte());
    EXPECT_EQ(Kinds(page, name), std::vector<ByteKind>(name.size(), S));
  }
}

TEST(CodePageTest, RangesAreInclusiveAndBackwardRangesAddNone) {
  const CodePage page = CodePage::DoubleByte({{0xA0, 0xA2}, {0xF0, 0xE0}});
  EXPECT_FALSE(page.IsLeadByte(0x9F));
  EXPECT_TRUE(page.IsLeadByte(0xA0));
  EXPECT_TRUE(page.IsLeadByte(0xA2));
  EXPECT_FALSE(page.IsLeadByte(0xA3));
  // 0xE8 lies between the ends of the backward range, so swapping the ends would show here.
  EXPECT_FALSE(page.IsLeadByte(0xE8));
}

// The lead bytes of a code page, listed in inclusive ranges.
std::vector<std::pair<int, int>> LeadRanges(const CodePage& page) {
  std::vector<std::pair<int, int>> ranges;
  // An int, since an unsigned char would wrap at 255 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    if (!page.IsLeadByte(static_cast<unsigned char>(byte))) continue;
    // Adjacent lead bytes join: 0x82 extends 0x81-0x81, while 0xE0 after 0x9F starts a new range.
    if (!ranges.empty() && ranges.back().second == byte - 1) {
      ranges.back().second = byte;
    } else {
      ranges.emplace_back(byte, byte);
    }
  }
  return ranges;
}

TEST(CodePageTest, CodeSetNamesGiveTheirCodePages) {
  enum Kind { kSingleByte, kUtf8, kDoubleByte };
  using Ranges = std::vector<std::pair<int, int>>;
  const Ranges shift_jis = {{0x81, 0x9F}, {0xE0, 0xFC}};
  const Ranges chinese_korean = {{0x81, 0xFE}};
  // 0x8F, which starts three-byte characters in EUC-JP, is expected not to be a lead byte.
  const Ranges euc_jp = {{0x8E, 0x8E}, {0xA1, 0xFE}};
  const struct {
    const char* code_set;
    Kind kind;
    Ranges lead_ranges;
  } cases[] = {
      {"UTF-8", kUtf8, {}},
      {"utf8", kUtf8, {}},
      {"SHIFT_JIS", kDoubleByte, shift_jis},
      {"Shift_JIS", kDoubleByte, shift_jis},
      {"SHIFTJIS", kDoubleByte, shift_jis},
      {"SJIS", kDoubleByte, shift_jis},
      {"CP932", kDoubleByte, shift_jis},
      {"WINDOWS-31J", kDoubleByte, shift_jis},
      {"GBK", kDoubleByte, chinese_korean},
      {"GB2312", kDoubleByte, chinese_korean},
      {"CP936", kDoubleByte, chinese_korean},
      {"EUC-KR", kDoubleByte, chinese_korean},
      {"CP949", kDoubleByte, chinese_korean},
      {"BIG5", kDoubleByte, chinese_korean},
      {"CP950", kDoubleByte, chinese_korean},
      {"BIG5-HKSCS", kDoubleByte, chinese_korean},
      {"EUC-JP", kDoubleByte, euc_jp},
      {"eucJP", kDoubleByte, euc_jp},
      {"ANSI_X3.4-1968", kSingleByte, {}},
      {"ISO-8859-1", kSingleByte, {}},
      {"KOI8-R", kSingleByte, {}},
      {"", kSingleByte, {}},
  };
  for (const auto& c : cases) {
    const CodePage page = CodePage::FromCodeSet(c.code_set);
    // A kSingleByte row passes only when both predicates are false.
    EXPECT_EQ(page.IsUtf8(), c.kind == kUtf8) << c.code_set;
    EXPECT_EQ(page.IsDoubleByte(), c.kind == kDoubleByte) << c.code_set;
    EXPECT_EQ(LeadRanges(page), c.lead_ranges) << c.code_set;
  }
}

}  // namespace
}  // namespace tallyfix
