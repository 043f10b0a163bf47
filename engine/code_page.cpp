/*
 * Turns the platform's facts about a code set into a CodePage and classifies the bytes of a name.
 * Just double-byte pages mark lead bytes in the table that KindAt reads.
 */
#include "engine/code_page.h"

#include "platform/code_set.h"

namespace tallyfix {
namespace {

using Ranges = std::vector<std::pair<unsigned char, unsigned char>>;

CodePage FromFacts(const platform::CodePageFacts& facts) {
  switch (facts.kind) {
    case platform::CodePageKind::kUtf8: return CodePage::Utf8();
    case platform::CodePageKind::kDoubleByte: return CodePage::DoubleByte(facts.lead_ranges);
    case platform::CodePageKind::kSingleByte: break;
  }
  return CodePage::SingleByte();
}

}  // namespace

CodePage CodePage::FromCodeSet(std::string_view code_set) {
  return FromFacts(platform::CodePageOfCodeSet(code_set));
}

CodePage CodePage::SingleByte() { return CodePage(Encoding::kSingleByte); }

CodePage CodePage::Utf8() { return CodePage(Encoding::kUtf8); }

CodePage CodePage::DoubleByte(const Ranges& lead_ranges) {
  CodePage page(Encoding::kDoubleByte);
  for (const auto& [first, last] : lead_ranges) {
    // The counter is an int because an unsigned char would wrap at 0xFF and never end the loop.
    for (int byte = first; byte <= last; ++byte) page.lead_[static_cast<std::size_t>(byte)] = true;
  }
  page.lead_[0] = false;
  return page;
}

const CodePage& CodePage::System() {
  static const CodePage system = FromFacts(platform::SystemCodePage());
  return system;
}

ByteKind CodePage::KindAt(std::string_view name, std::size_t index) const {
  const auto byte = static_cast<unsigned char>(name[index]);
  if (byte == 0) return ByteKind::kSingle;
  std::size_t leads_before = 0;
  // An odd run of lead-set bytes makes this one a trail. With 0x83 a lead, 83 83 41 gives lead,
  // trail, single.
  for (std::size_t k = index; k > 0 && lead_[static_cast<unsigned char>(name[k - 1])]; --k) {
    ++leads_before;
  }
  if (leads_before % 2 == 1) return ByteKind::kTrail;
  return lead_[byte] ? ByteKind::kLead : ByteKind::kSingle;
}

}  // namespace tallyfix
