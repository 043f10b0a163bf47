#include "engine/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyfix {
namespace {

CodePage ShiftJis() { return CodePage::DoubleByte({{0x81, 0x9F}, {0xE0, 0xFC}}); }

std::vector<ByteKind> Kinds(const CodePage& page, const std::string& name) {
  std::vector<ByteKind> kinds;
  for (std::size_t i = 0; i < name.size(); ++i) kinds.push_back(page.KindAt(name, i));
  return kinds;
}

constexpr ByteKind S = ByteKind::kSingle;
constexpr ByteKind L = ByteKind::kLead;
constexpr ByteKind T = ByteKind::kTrail;

TEST(CodePageTest, ShiftJisKindsFollowTheParityOfLeadBytesBefore) {
  const struct {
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
  EXPECT_FALSE(page.IsLeadByte(0xE8));
}

}  // namespace
}  // namespace tallyfix
