// The code pages the fuzz targets run every input through.
#ifndef TALLYFIX_TESTS_FUZZ_CODE_PAGES_H_
#define TALLYFIX_TESTS_FUZZ_CODE_PAGES_H_

#include "engine/code_page.h"

namespace tallyfix::fuzz {

struct NamedCodePage {
  const char* name;
  CodePage page;
};

inline const NamedCodePage kCodePages[] = {
    {"Shift-JIS", CodePage::DoubleByte({{0x81, 0x9F}, {0xE0, 0xFC}})},
    {"EUC-JP", CodePage::DoubleByte({{0x8E, 0x8E}, {0xA1, 0xFE}})},
    {"GBK", CodePage::DoubleByte({{0x81, 0xFE}})},
    {"UTF-8", CodePage::Utf8()},
    {"single byte", CodePage::SingleByte()},
};

}  // namespace tallyfix::fuzz

#endif  // TALLYFIX_TESTS_FUZZ_CODE_PAGES_H_
