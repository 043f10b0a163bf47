#include "engine/case_commands.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_text.h"
#include "platform/case_mapping.h"
#include "platform/change_record.h"
#include "platform/directory_handle.h"
#include "platform/move_entry.h"

namespace tallyfix {
namespace {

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

// Writes the UTF-8 form of a code point and returns its length in bytes; 0
// for a value that is no Unicode scalar value.
std::size_t EncodeUtf8(std::uint32_t code_point, std::array<char, 4>& out) {
  if (code_point < 0x80) {
    out[0] = static_cast<char>(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code_point >> 6));
    out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 2;
  }
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return 0;
  if (code_point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code_point >> 12));
    out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 3;
  }
  if (code_point > 0x10FFFF) return 0;
  out[0] = static_cast<char>(0xF0 | (code_point >> 18));
  out[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
  return 4;
}

// The case mapping of one command. The answers for single bytes are read once,
// so mapping many names asks the locale only about characters beyond ASCII.
class CaseMapping {
 public:
  CaseMapping(CaseTarget target, const CodePage& code_page)
      : code_page_(code_page),
        letter_case_(target == CaseTarget::kUpper ? platform::LetterCase::kUpper
                                                  : platform::LetterCase::kLower) {
    for (std::size_t byte = 0; byte < byte_map_.size(); ++byte) {
      byte_map_[byte] = static_cast<char>(MapByte(static_cast<unsigned char>(byte)));
    }
  }

  // Every mapping below keeps the length of each character, so the name
  // keeps its length in bytes.
  std::string Map(std::string_view name) const {
    std::string mapped(name);
    if (code_page_.IsUtf8()) {
      MapUtf8(mapped);
      return mapped;
    }
    for (std::size_t i = 0; i < mapped.size(); ++i) {
      const auto byte = static_cast<unsigned char>(mapped[i]);
      // A lead byte and the byte after it stay as they are, so a trail byte
      // that looks like a letter is never touched.
      if (code_page_.IsLeadByte(byte)) {
        ++i;
      } else {
        mapped[i] = byte_map_[byte];
      }
    }
    return mapped;
  }

 private:
  unsigned char MapByte(unsigned char byte) const {
    // On a double-byte code page only the ASCII letters change.
    if (code_page_.IsDoubleByte()) {
      const auto c = static_cast<char>(byte);
      return static_cast<unsigned char>(
          letter_case_ == platform::LetterCase::kUpper ? AsciiUpper(c) : AsciiLower(c));
    }
    if (code_page_.IsUtf8()) {
      if (byte >= 0x80) return byte;
      const std::uint32_t mapped = platform::MapCodePointCase(byte, letter_case_);
      return mapped < 0x80 ? static_cast<unsigned char>(mapped) : byte;
    }
    return platform::MapByteCase(byte, letter_case_);
  }

  // A character whose mapping has another length in bytes keeps its bytes;
  // malformed bytes are copied.
  void MapUtf8(std::string& name) const {
    std::array<char, 4> encoded{};
    for (std::size_t i = 0; i < name.size();) {
      const auto byte = static_cast<unsigned char>(name[i]);
      if (byte < 0x80) {
        name[i] = byte_map_[byte];
        ++i;
        continue;
      }
      const Utf8Character character = DecodeUtf8(name, i);
      if (character.length == 0) {
        ++i;
        continue;
      }
      const std::uint32_t mapped = platform::MapCodePointCase(character.code_point, letter_case_);
      if (EncodeUtf8(mapped, encoded) == character.length) {
        name.replace(i, character.length, encoded.data(), character.length);
      }
      i += character.length;
    }
  }

  const CodePage& code_page_;
  platform::LetterCase letter_case_;
  std::array<char, 256> byte_map_{};
};

}  // namespace

std::string MapCase(std::string_view name, CaseTarget target, const CodePage& code_page) {
  return CaseMapping(target, code_page).Map(name);
}

void ChangeCaseOfSelection(const EntryList& entries, ListMode list_mode, CaseTarget target) {
  NoProgress progress;
  ChangeCaseOfSelection(entries, list_mode, target, progress);
}

void ChangeCaseOfSelection(const EntryList& entries, ListMode list_mode, CaseTarget target,
                           CommandProgress& progress) {
  // The current directory is opened once, so every move happens in the
  // same folder even when it is renamed meanwhile.
  ChangeCaseOfSelection(platform::DirectoryHandle::Open("."), entries, list_mode, target,
                        progress);
}

// Files and folders move alike, so the list mode changes nothing here.
void ChangeCaseOfSelection(const platform::DirectoryHandle& shown, const EntryList& entries,
                           ListMode /*list_mode*/, CaseTarget target, CommandProgress& progress) {
  const CaseMapping mapping(target, CodePage::System());
  // A change an earlier run left half made is put right first.
  ResolveInterruptedCaseChanges();
  // Every selected entry is planned, so the record, written only when a
  // change takes two steps, names the entries done before it too.
  platform::ChangeRecord record(shown, [&] {
    std::vector<platform::RecordedChange> plan;
    for (int index = 0; index < entries.Count(); ++index) {
      if (!entries.Selected(index)) continue;
      std::string name = entries.Name(index);
      std::string mapped = mapping.Map(name);
      if (mapped != name) plan.push_back({std::move(name), {}, std::move(mapped)});
    }
    return plan;
  });
  ForEachSelected(entries, progress, [&](const std::string& name) {
    platform::MoveEntry(shown, name, mapping.Map(name), record);
  });
}

void ResolveInterruptedCaseChanges() { platform::ResolveLeftoverChanges(); }

}  // namespace tallyfix
