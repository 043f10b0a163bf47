// MapCase on every code page, both ways: the length stays, mapping twice
// changes nothing more, ASCII letters outside double-byte characters follow
// the target case, and the bytes of a double-byte character are never touched.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "code_pages.h"
#include "engine/case_commands.h"
#include "fuzz_check.h"

namespace tallyfix::fuzz {
namespace {

char AsciiMapped(char c, CaseTarget target) {
  if (target == CaseTarget::kUpper && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (target == CaseTarget::kLower && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

void CheckMapping(const NamedCodePage& code_page, std::string_view name, CaseTarget target) {
  const CodePage& page = code_page.page;
  const char* context = code_page.name;
  const std::string mapped = MapCase(name, target, page);
  Check(mapped.size() == name.size(), "length changed", name, context);
  Check(MapCase(mapped, target, page) == mapped, "mapping again changes it", name, context);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (page.IsDoubleByte()) {
      const bool in_character = page.KindAt(name, i) != ByteKind::kSingle;
      const char expected = in_character ? name[i] : AsciiMapped(name[i], target);
      Check(mapped[i] == expected, "double-byte mapping touched the wrong byte", name, context);
    } else if (byte < 0x80) {
      // Never part of a longer UTF-8 character, and ASCII in every locale.
      Check(mapped[i] == AsciiMapped(name[i], target), "ASCII byte mapped wrongly", name, context);
    }
  }
}

}  // namespace
}  // namespace tallyfix::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // The single-byte and UTF-8 mappings follow the locale: make it the same on
  // every machine.
  std::setlocale(LC_ALL, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  for (const auto& code_page : tallyfix::fuzz::kCodePages) {
    for (const auto target : {tallyfix::CaseTarget::kUpper, tallyfix::CaseTarget::kLower}) {
      tallyfix::fuzz::CheckMapping(code_page, name, target);
    }
  }
  return 0;
}
