#include "platform/intermediate_names.h"

#include <charconv>

#include "platform/process.h"

namespace tallyfix::platform {
namespace {

constexpr std::string_view kCaseMarker = ".tallyfix-";
constexpr std::string_view kCopyMarker = ".tallyfix-copy-";
// The longest name of one entry both systems take, in bytes.
constexpr std::size_t kLongestName = 255;

std::string Suffix(std::string_view marker, int attempt) {
  std::string suffix(marker);
  suffix += std::to_string(CurrentProcessId());
  if (attempt > 0) suffix += "-" + std::to_string(attempt);
  return suffix;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string CaseIntermediateName(const std::string& name, int attempt) {
  return name + Suffix(kCaseMarker, attempt);
}

std::string CopyTemporaryName(const std::string& target_name, int attempt) {
  const std::string suffix = Suffix(kCopyMarker, attempt);
  const std::size_t room = kLongestName - suffix.size();
  return (target_name.size() > room ? target_name.substr(0, room) : target_name) + suffix;
}

bool IsStaleCopyTemporary(std::string_view name) {
  const std::size_t marker = name.rfind(kCopyMarker);
  if (marker == std::string_view::npos || marker == 0) return false;
  std::string_view process = name.substr(marker + kCopyMarker.size());
  const std::size_t dash = process.find('-');
  if (dash != std::string_view::npos) {
    if (!AllDigits(process.substr(dash + 1))) return false;
    process = process.substr(0, dash);
  }
  long id = 0;
  if (!AllDigits(process) ||
      std::from_chars(process.data(), process.data() + process.size(), id).ec != std::errc() ||
      id <= 0) {
    return false;
  }
  return ProcessIsGone(id);
}

}  // namespace tallyfix::platform
