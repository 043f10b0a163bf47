/*
 * Builds the names entries carry between two steps and recognizes them again. The builders join a
 * marker, this process's id and, from the second attempt on, the attempt number, and shorten the
 * entry's own name where the sum passes the caller's limit. The recognizers take the same layout
 * apart, so a change to one side has to be made on the other. For copy temporaries the process id
 * is also read back, which tells leftovers of ended processes from copies still under way.
 */
#include "platform/intermediate_names.h"

#include <algorithm>
#include <charconv>

#include "platform/process.h"

namespace tallyfix::platform {
namespace {

constexpr std::string_view kCaseMarker = ".tallyfix-";
constexpr std::string_view kCopyMarker = ".tallyfix-copy-";
constexpr std::string_view kProbeMarker = "tallyfix-probe-";
// How much of a long name the short form keeps: far enough from the limit
// that no driver meets a name near it on our account.
constexpr std::size_t kShortFormKeeps = 100;

// Attempt 0 adds no number: process 4711 gives ".tallyfix-copy-4711" first and
// ".tallyfix-copy-4711-1" next.
std::string Suffix(std::string_view marker, int attempt) {
  std::string suffix(marker);
  suffix += std::to_string(CurrentProcessId());
  if (attempt > 0) {
    suffix += '-';
    suffix += std::to_string(attempt);
  }
  return suffix;
}

const CodePageFacts& NamesCodePage() {
  static const CodePageFacts code_page = SystemCodePage();
  return code_page;
}

std::string WithSuffix(const std::string& name, std::string_view marker, int attempt,
                       std::size_t longest) {
  const std::string suffix = Suffix(marker, attempt);
  // Equal is already too long, since no byte would be left for the entry's own name.
  if (suffix.size() >= longest) return {};
  std::string result;
  if (name.size() + suffix.size() <= longest) {
    result = name;
  } else {
    // With a limit of 255, a 250-byte name and a 19-byte suffix make 269, so 100 bytes of the name
    // stay and the result has at most 119. With a limit of 60 only 41 stay.
    const std::size_t keep = std::min(longest - suffix.size(), kShortFormKeeps);
    result = CutAtCharacter(name, keep, NamesCodePage());
  }
  result += suffix;
  return result;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsLeadByte(const CodePageFacts& code_page, unsigned char byte) {
  return std::any_of(
      code_page.lead_ranges.begin(), code_page.lead_ranges.end(),
      [byte](const auto& range) { return byte >= range.first && byte <= range.second; });
}

// The process id the name of a copy temporary holds; 0 for any other name.
long CopyTemporaryProcess(std::string_view name) {
  // Searched from the end, because the target's own name may contain the marker. A marker at the
  // very start has no target name before it and does not count.
  const std::size_t marker = name.rfind(kCopyMarker);
  if (marker == std::string_view::npos || marker == 0) return 0;
  std::string_view process = name.substr(marker + kCopyMarker.size());
  const std::size_t dash = process.find('-');
  if (dash != std::string_view::npos) {
    if (!AllDigits(process.substr(dash + 1))) return 0;
    process = process.substr(0, dash);
  }
  long id = 0;
  // A number too large for a long fails here and the name counts as foreign.
  if (!AllDigits(process) ||
      std::from_chars(process.data(), process.data() + process.size(), id).ec != std::errc()) {
    return 0;
  }
  return std::max(id, 0L);
}

}  // namespace

std::string CaseIntermediateName(const std::string& name, int attempt, std::size_t longest) {
  return WithSuffix(name, kCaseMarker, attempt, longest);
}

std::string CopyTemporaryName(const std::string& target_name, int attempt, std::size_t longest) {
  return WithSuffix(target_name, kCopyMarker, attempt, longest);
}

std::string ProbeName(int attempt) { return Suffix(kProbeMarker, attempt); }

bool IsProbeName(std::string_view name) {
  if (name.substr(0, kProbeMarker.size()) != kProbeMarker) return false;
  const std::string_view rest = name.substr(kProbeMarker.size());
  const std::size_t dash = rest.find('-');
  return AllDigits(rest.substr(0, dash)) &&
         (dash == std::string_view::npos || AllDigits(rest.substr(dash + 1)));
}

bool IsCopyTemporaryName(std::string_view name) { return CopyTemporaryProcess(name) > 0; }

bool IsStaleCopyTemporary(std::string_view name) {
  const long id = CopyTemporaryProcess(name);
  return id > 0 && ProcessIsGone(id);
}

std::string_view CutAtCharacter(std::string_view name, std::size_t size,
                                const CodePageFacts& code_page) {
  if (name.size() <= size) return name;
  if (code_page.kind != CodePageKind::kDoubleByte) {
    // Volumes such as exFAT store names as UTF-8 whatever the locale says
    // and refuse a cut character, so the cut also keeps clear of a UTF-8
    // sequence: at most three continuation bytes (10xxxxxx) go with it.
    std::size_t end = size;
    // name[end] is the first byte dropped. If a three-byte character starts at 99 and size is 100,
    // the cut moves back to 99.
    while (end > 0 && size - end < 3 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
      --end;
    }
    // Still on a continuation byte after going back means the text is not UTF-8, so the cut stays
    // at size.
    return name.substr(0, (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80 ? size : end);
  }
  // Walked from the start, because a trail byte may have a lead byte's value and looking back from
  // the cut could not tell them apart.
  std::size_t end = 0;
  while (end < size) {
    const std::size_t step =
        IsLeadByte(code_page, static_cast<unsigned char>(name[end])) && end + 1 < name.size() ? 2
                                                                                              : 1;
    if (end + step > size) break;
    end += step;
  }
  return name.substr(0, end);
}

}  // namespace tallyfix::platform
