#include "engine/code_page.h"

#include <string>

#include "platform/code_set.h"

namespace tallyfix {
namespace {

using Ranges = std::vector<std::pair<unsigned char, unsigned char>>;

}  // namespace

// The name compared in upper case without "-" and "_": "Shift_JIS" is "SHIFTJIS".
CodePage CodePage::FromCodeSet(std::string_view code_set) {
  std::string bare;
  for (char c : code_set) {
    if (c == '-' || c == '_') continue;
    bare += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (bare == "UTF8") return CodePage::Utf8();
  if (bare == "SHIFTJIS" || bare == "SJIS" || bare == "CP932" || bare == "WINDOWS31J") {
    return CodePage::DoubleByte(Ranges{{0x81, 0x9F}, {0xE0, 0xFC}});
  }
  if (bare == "GBK" || bare == "GB2312" || bare == "CP936" || bare == "EUCKR" ||
      bare == "CP949" || bare == "BIG5" || bare == "CP950" || bare == "BIG5HKSCS") {
    return CodePage::DoubleByte(Ranges{{0x81, 0xFE}});
  }
  if (bare == "EUCJP") return CodePage::DoubleByte(Ranges{{0x8E, 0x8E}, {0xA1, 0xFE}});
  return CodePage::SingleByte();
}

CodePage CodePage::SingleByte() { return CodePage(Encoding::kSingleByte); }

CodePage CodePage::Utf8() { return CodePage(Encoding::kUtf8); }

CodePage CodePage::DoubleByte(const Ranges& lead_ranges) {
  CodePage page(Encoding::kDoubleByte);
  for (const auto& [first, last] : lead_ranges) {
    for (int byte = first; byte <= last; ++byte) page.lead_[static_cast<std::size_t>(byte)] = true;
  }
  page.lead_[0] = false;
  return page;
}

const CodePage& CodePage::System() {
  static const CodePage system = FromCodeSet(platform::LocaleCodeSet());
  return system;
}

ByteKind CodePage::KindAt(std::string_view name, std::size_t index) const {
  const auto byte = static_cast<unsigned char>(name[index]);
  if (byte == 0) return ByteKind::kSingle;
  std::size_t leads_before = 0;
  for (std::size_t k = index; k > 0 && lead_[static_cast<unsigned char>(name[k - 1])]; --k) {
    ++leads_before;
  }
  if (leads_before % 2 == 1) return ByteKind::kTrail;
  return lead_[byte] ? ByteKind::kLead : ByteKind::kSingle;
}

}  // namespace tallyfix
