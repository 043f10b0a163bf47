#include "engine/case_commands.h"

#include <cstddef>
#include <cstdint>

#include "platform/case_mapping.h"
#include "platform/move_entry.h"

namespace tallyfix {
namespace {

platform::LetterCase LetterCaseOf(CaseTarget target) {
  return target == CaseTarget::kUpper ? platform::LetterCase::kUpper
                                      : platform::LetterCase::kLower;
}

// Only the ASCII letters change; a lead byte and the byte after it stay as
// they are, so a trail byte that looks like a letter is never touched.
std::string MapDoubleByte(std::string_view name, CaseTarget target, const CodePage& code_page) {
  std::string mapped(name);
  const char from_first = target == CaseTarget::kUpper ? 'a' : 'A';
  const char from_last = target == CaseTarget::kUpper ? 'z' : 'Z';
  const int shift = target == CaseTarget::kUpper ? 'A' - 'a' : 'a' - 'A';
  for (std::size_t i = 0; i < mapped.size(); ++i) {
    const char byte = mapped[i];
    if (code_page.IsLeadByte(static_cast<unsigned char>(byte))) {
      ++i;
    } else if (byte >= from_first && byte <= from_last) {
      mapped[i] = static_cast<char>(byte + shift);
    }
  }
  return mapped;
}

std::string MapSingleByte(std::string_view name, CaseTarget target) {
  const platform::LetterCase letter_case = LetterCaseOf(target);
  std::string mapped(name);
  for (char& byte : mapped) {
    byte = static_cast<char>(platform::MapByteCase(static_cast<unsigned char>(byte), letter_case));
  }
  return mapped;
}

// Length in bytes of the well-formed UTF-8 character at name[index] and its
// code point; a length of 0 marks a malformed byte.
struct Utf8Character {
  std::size_t length = 0;
  std::uint32_t code_point = 0;
};

Utf8Character DecodeUtf8(std::string_view name, std::size_t index) {
  const auto byte_at = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
  const unsigned char first = byte_at(index);
  if (first < 0x80) return {1, first};
  std::size_t length = 0;
  std::uint32_t code_point = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    code_point = first & 0x1Fu;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    code_point = first & 0x0Fu;
    if (first == 0xE0) second_low = 0xA0;   // no overlong forms
    if (first == 0xED) second_high = 0x9F;  // no surrogates
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    code_point = first & 0x07u;
    if (first == 0xF0) second_low = 0x90;   // no overlong forms
    if (first == 0xF4) second_high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {};
  }
  if (index + length > name.size()) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte_at(index + k);
    const unsigned char low = k == 1 ? second_low : 0x80;
    const unsigned char high = k == 1 ? second_high : 0xBF;
    if (next < low || next > high) return {};
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  return {length, code_point};
}

// Appends the UTF-8 form of a valid code point.
void EncodeUtf8(std::uint32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

bool IsValidCodePoint(std::uint32_t code_point) {
  return code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
}

// A character keeps its bytes when its mapping would change the name's length,
// so the mapped name always has as many bytes as the original.
std::string MapUtf8(std::string_view name, CaseTarget target) {
  const platform::LetterCase letter_case = LetterCaseOf(target);
  std::string mapped;
  mapped.reserve(name.size());
  std::string encoded;
  for (std::size_t i = 0; i < name.size();) {
    const Utf8Character character = DecodeUtf8(name, i);
    if (character.length == 0) {
      mapped += name[i];
      ++i;
      continue;
    }
    const std::uint32_t code_point = platform::MapCodePointCase(character.code_point, letter_case);
    encoded.clear();
    if (IsValidCodePoint(code_point)) EncodeUtf8(code_point, encoded);
    if (encoded.size() == character.length) {
      mapped += encoded;
    } else {
      mapped += name.substr(i, character.length);
    }
    i += character.length;
  }
  return mapped;
}

}  // namespace

std::string MapCase(std::string_view name, CaseTarget target, const CodePage& code_page) {
  if (code_page.IsDoubleByte()) return MapDoubleByte(name, target, code_page);
  if (code_page.IsUtf8()) return MapUtf8(name, target);
  return MapSingleByte(name, target);
}

// Files and folders move alike, so the list mode changes nothing here.
void ChangeCaseOfSelection(const EntryList& entries, ListMode /*list_mode*/, CaseTarget target) {
  const CodePage& code_page = CodePage::System();
  const int count = entries.Count();
  for (int index = 0; index < count; ++index) {
    if (!entries.Selected(index)) continue;
    const std::string name = entries.Name(index);
    platform::MoveEntry(name, MapCase(name, target, code_page));
  }
}

}  // namespace tallyfix
