/*
 * Turns a change record into bytes and back. A fixed first line, the folder and its identity form
 * the head; the change lines follow, each complete in itself, so more can be appended later.
 * Decoding eats a view from the front with the Take helpers, each of which tells whether its piece
 * was there, so a chain of them stops at the first mismatch.
 */
#include "platform/change_record_format.h"

#include <charconv>
#include <map>

namespace tallyfix::platform {
namespace {

constexpr std::string_view kMagic = "tallyfix-changes 1\n";

// The length goes first, so a name may itself hold spaces, colons or newlines: "a b" becomes "3:a
// b".
void AppendField(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

// Reads "<word> " at text's start.
bool TakeWord(std::string_view& text, std::string_view word) {
  if (text.substr(0, word.size()) != word || text.size() <= word.size() ||
      text[word.size()] != ' ') {
    return false;
  }
  text.remove_prefix(word.size() + 1);
  return true;
}

bool TakeNumber(std::string_view& text, std::uint64_t& number) {
  // Parsing stops at the first byte that is no digit, so "12:abc" gives 12 and leaves ":abc"; a
  // number too large for 64 bits is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

bool TakeField(std::string_view& text, std::string& field) {
  std::uint64_t size = 0;
  // The emptiness test must come before size() - 1, which would wrap on an empty view. The colon
  // is not counted: ":abc" with size 3 just passes, as 4 - 1 = 3.
  if (!TakeNumber(text, size) || text.empty() || text[0] != ':' || text.size() - 1 < size) {
    return false;
  }
  field.assign(text.substr(1, size));
  text.remove_prefix(1 + size);
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text[0] != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::string EncodeRecordHead(const std::string& folder, std::uint64_t device,
                             std::uint64_t inode) {
  std::string out(kMagic);
  out += "folder ";
  AppendField(out, folder);
  out += "\nidentity " + std::to_string(device) + " " + std::to_string(inode) + "\n";
  return out;
}

std::string EncodeRecordedChange(const RecordedChange& change) {
  std::string out = "change ";
  AppendField(out, change.original);
  out += ' ';
  AppendField(out, change.intermediate);
  out += ' ';
  AppendField(out, change.target);
  out += '\n';
  return out;
}

std::optional<RecordContents> DecodeRecord(std::string_view text) {
  RecordContents contents;
  if (text.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  text.remove_prefix(kMagic.size());
  if (!TakeWord(text, "folder") || !TakeField(text, contents.folder) || !TakeChar(text, '\n') ||
      !TakeWord(text, "identity") || !TakeNumber(text, contents.device) ||
      !TakeChar(text, ' ') || !TakeNumber(text, contents.inode) || !TakeChar(text, '\n')) {
    return std::nullopt;
  }
  std::map<std::string, std::size_t> by_original;
  while (!text.empty()) {
    RecordedChange change;
    if (!TakeWord(text, "change") || !TakeField(text, change.original) || !TakeChar(text, ' ') ||
        !TakeField(text, change.intermediate) || !TakeChar(text, ' ') ||
        !TakeField(text, change.target) || !TakeChar(text, '\n')) {
      // Ends the reading but keeps the whole lines before it; the names taken so far from the
      // broken line go with the local change.
      break;
    }
    // The map holds each original name's index in changes, so a repeated name overwrites its slot
    // and keeps its place: lines for a, b, a give two changes, the first taken from the third
    // line.
    const auto [it, added] = by_original.emplace(change.original, contents.changes.size());
    if (added) {
      contents.changes.push_back(std::move(change));
    } else {
      contents.changes[it->second] = std::move(change);
    }
  }
  return contents;
}

}  // namespace tallyfix::platform
