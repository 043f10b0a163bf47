// Byte kinds of names (single, lead, trail) under the system's code page.
#ifndef TALLYFIX_ENGINE_CODE_PAGE_H_
#define TALLYFIX_ENGINE_CODE_PAGE_H_

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyfix {

enum class ByteKind { kSingle, kLead, kTrail };

class CodePage {
 public:
  // Every byte single; case mapping by the locale's byte mapping.
  static CodePage SingleByte();
  // Every byte single for kinds; case mapping aware of UTF-8 characters.
  static CodePage Utf8();
  // Far-East code page: every byte in one of the inclusive ranges is a lead
  // byte. A range whose last byte is below its first adds none.
  static CodePage DoubleByte(
      const std::vector<std::pair<unsigned char, unsigned char>>& lead_ranges);
  // The code page a locale's encoding name stands for ("UTF-8", "Shift_JIS",
  // "EUC-JP", ...); case, "-" and "_" do not matter. Unknown names are single byte.
  static CodePage FromCodeSet(std::string_view code_set);
  // The running system's, built once from the locale.
  static const CodePage& System();

  bool IsDoubleByte() const { return encoding_ == Encoding::kDoubleByte; }
  bool IsUtf8() const { return encoding_ == Encoding::kUtf8; }
  bool IsLeadByte(unsigned char byte) const { return lead_[byte]; }
  // Kind of name[index] by the parity of the lead-set bytes before it.
  ByteKind KindAt(std::string_view name, std::size_t index) const;

 private:
  enum class Encoding { kSingleByte, kUtf8, kDoubleByte };
  explicit CodePage(Encoding encoding) : encoding_(encoding) {}

  Encoding encoding_;
  std::array<bool, 256> lead_{};
};

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_CODE_PAGE_H_
