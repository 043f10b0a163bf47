#include <windows.h>

#include <string>

#include "platform/code_set.h"

namespace tallyfix::platform {

// The ANSI code page's own facts: its lead-byte ranges come from GetCPInfo,
// never from a table of names.
CodePageFacts SystemCodePage() {
  if (GetACP() == CP_UTF8) return {CodePageKind::kUtf8, {}};
  CPINFO info{};
  if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 2) return {};
  CodePageFacts facts{CodePageKind::kDoubleByte, {}};
  for (std::size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
    facts.lead_ranges.emplace_back(info.LeadByte[i], info.LeadByte[i + 1]);
  }
  if (facts.lead_ranges.empty()) return {};
  return facts;
}

std::string LocaleCodeSet() {
  const UINT code_page = GetACP();
  return code_page == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(code_page);
}

}  // namespace tallyfix::platform
