// NameOrder against the collation it stands on, in the locales whose ASCII
// it orders by ranks: every pair of names, and every list sorted at once,
// comes out as the collation (then the bytes, for names it holds equal)
// orders them. Names are the input's lines.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_arena.h"
#include "fuzz_check.h"
#include "platform/collation.h"
#include "ui/core/name_order.h"

namespace tallyfix::fuzz {
namespace {

struct Locale {
  const char* name;
  std::unique_ptr<platform::Collation> collation;
  std::unique_ptr<NameOrder> order;
};

std::vector<Locale>& Locales() {
  static std::vector<Locale> locales = [] {
    std::vector<Locale> made;
    for (const char* name : {"en_US", "ja_JP", "root", "C"}) {
      made.push_back({name, std::make_unique<platform::Collation>(name),
                      std::make_unique<NameOrder>(name)});
    }
    return made;
  }();
  return locales;
}

int Sign(int value) { return (value > 0) - (value < 0); }

int Expected(const platform::Collation& collation, std::string_view a, std::string_view b) {
  const int by_collation = Sign(collation.Compare(a, b));
  return by_collation != 0 ? by_collation : Sign(a.compare(b));
}

void CheckLocale(const Locale& locale, const std::vector<std::string_view>& names,
                 std::string_view input) {
  const auto expected_less = [&](std::string_view a, std::string_view b) {
    return Expected(*locale.collation, a, b) < 0;
  };
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const bool less = locale.order->Less(names[i], names[i + 1]);
    Check(less == expected_less(names[i], names[i + 1]), "pair out of the collation's order", input,
          locale.name);
  }
  NameArena arena;
  for (const std::string_view name : names) arena.Add(name);
  std::vector<std::uint32_t> order;
  locale.order->Order(arena, order);
  Check(order.size() == names.size(), "sorted a different number of names", input, locale.name);
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    Check(!expected_less(names[order[i + 1]], names[order[i]]), "list out of the collation's order",
          input, locale.name);
  }
}

}  // namespace
}  // namespace tallyfix::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // Names read as UTF-8 on every machine.
  std::setlocale(LC_ALL, "C.UTF-8");
  tallyfix::fuzz::Locales();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> names;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    names.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  for (const auto& locale : tallyfix::fuzz::Locales()) {
    tallyfix::fuzz::CheckLocale(locale, names, input);
  }
  return 0;
}
