/*
 * Orders names with the Windows ANSI string calls. Compare and AppendSortKey pass the same locale
 * and case flag, which keeps key order and direct comparison in step.
 */
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/collation.h"

namespace tallyfix::platform {

struct Collation::State {
  // Stays the user's locale for an empty name, "C" or a name Windows does not know.
  LCID locale = LOCALE_USER_DEFAULT;
};

namespace {

constexpr DWORD kIgnoreCase = NORM_IGNORECASE;

// Views need not end in a zero, so lengths are passed explicitly.
int Length(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

Collation::Collation(const std::string& locale_name) : state_(std::make_unique<State>()) {
  if (locale_name.empty() || locale_name == "C") return;
  std::wstring wide;
  // Windows separates with a hyphen: "ja_JP.UTF-8" becomes "ja-JP".
  for (const char c : locale_name.substr(0, locale_name.find_first_of(".@"))) {
    wide.push_back(c == '_' ? L'-' : static_cast<wchar_t>(c));
  }
  if (const LCID locale = LocaleNameToLCID(wide.c_str(), 0); locale != 0) state_->locale = locale;
}

Collation::~Collation() = default;

const Collation& Collation::User() {
  static const Collation collation;
  return collation;
}

int Collation::Compare(std::string_view a, std::string_view b) const {
  const int result =
      CompareStringA(state_->locale, kIgnoreCase, a.data(), Length(a), b.data(), Length(b));
  // The call answers 1, 2 or 3, which becomes -1, 0 or 1; its failure value 0 reads as equal.
  return result == 0 ? 0 : result - CSTR_EQUAL;
}

// The system's sort keys compare byte by byte as CompareStringA does.
void Collation::AppendSortKey(std::string_view name, std::string& keys) const {
  // LCMapStringA refuses a zero length; an empty key sorts first anyway.
  if (name.empty()) return;
  const DWORD flags = LCMAP_SORTKEY | kIgnoreCase;
  // Without a buffer the call only returns the key's size, closing zero included.
  const int length = LCMapStringA(state_->locale, flags, name.data(), Length(name), nullptr, 0);
  if (length <= 0) return;
  const std::size_t start = keys.size();
  keys.resize(start + static_cast<std::size_t>(length));
  LCMapStringA(state_->locale, flags, name.data(), Length(name), keys.data() + start, length);
  // Without the closing zero, which only ends the key.
  keys.resize(start + static_cast<std::size_t>(length - 1));
}

}  // namespace tallyfix::platform
