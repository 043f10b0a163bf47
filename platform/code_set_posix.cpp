#include <langinfo.h>

#include <clocale>
#include <string>

#include "platform/code_set.h"

namespace tallyfix::platform {

// The locale names its encoding only; the lead bytes come from the name.
CodePageFacts SystemCodePage() { return CodePageOfCodeSet(LocaleCodeSet()); }

std::string LocaleCodeSet() {
  std::setlocale(LC_ALL, "");
  const char* code_set = nl_langinfo(CODESET);
  return code_set != nullptr ? code_set : "";
}

}  // namespace tallyfix::platform
