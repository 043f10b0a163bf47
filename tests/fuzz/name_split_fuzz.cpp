// SplitAtNumber on every code page: the three parts make up the name, the run
// is the first maximal run of digit bytes, judged by the byte kinds alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "code_pages.h"
#include "engine/name_split.h"
#include "fuzz_check.h"

namespace tallyfix::fuzz {
namespace {

// The value alone is not enough: a byte from '0' to '9' that KindAt places inside a double-byte
// character is no digit.
bool IsDigitByte(const CodePage& page, std::string_view name, std::size_t index) {
  return name[index] >= '0' && name[index] <= '9' && page.KindAt(name, index) == ByteKind::kSingle;
}

// Together the checks force one answer: no digit before the run makes it the first, no digit after
// it makes it maximal. "ab007c" must give "ab", "007" and "c".
void CheckSplit(const NamedCodePage& code_page, std::string_view name) {
  const CodePage& page = code_page.page;
  const char* context = code_page.name;
  // Filled beforehand so that a part the split leaves unwritten breaks the concatenation check.
  std::string prefix = "stale";
  std::string rest = "stale";
  std::string digit_run = "stale";
  SplitAtNumber(name, prefix, rest, digit_run, page);
  Check(prefix + digit_run + rest == name, "prefix + run + rest is not the name", name, context);
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    Check(!IsDigitByte(page, name, i), "the prefix holds a digit byte", name, context);
  }
  for (std::size_t i = prefix.size(); i < prefix.size() + digit_run.size(); ++i) {
    Check(IsDigitByte(page, name, i), "the run holds a byte that is no digit byte", name, context);
  }
  if (digit_run.empty()) {
    // A name without digits belongs wholly to the prefix: "abc" gives "abc" and two empty parts.
    Check(rest.empty(), "no run but a rest", name, context);
  } else {
    const std::size_t after = prefix.size() + digit_run.size();
    Check(after == name.size() || !IsDigitByte(page, name, after), "the run stops early", name,
          context);
  }
}

}  // namespace
}  // namespace tallyfix::fuzz

// The whole input is the name, zero bytes included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  for (const auto& code_page : tallyfix::fuzz::kCodePages) {
    tallyfix::fuzz::CheckSplit(code_page, name);
  }
  return 0;
}
