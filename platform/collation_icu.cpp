/*
 * Orders names with ICU in two stages: a name's bytes become UTF-16 text, which a collator then
 * compares or turns into a sort key. Decoding uses the UTF-8 reader here or an ICU converter for
 * the locale's code set, falling back to UTF-8 when that fails. Without a collator, Compare and
 * AppendSortKey both use folded code units, so their orders still agree. The constructor fills the
 * shared state and later calls only read it; converters and key buffers belong to single threads.
 */
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/code_set.h"
#include "platform/collation.h"

namespace tallyfix::platform {
namespace {

// ASCII reads as UTF-8 does, and UTF-8 needs no converter.
bool ReadsAsUtf8(std::string code_set) {
  // With separators gone and letters raised, "utf-8" and "UTF_8" both become "UTF8", and
  // "ANSI_X3.4-1968" becomes "ANSIX3.41968", the spelling tested below.
  std::erase_if(code_set, [](char c) { return c == '-' || c == '_'; });
  for (char& c : code_set) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code_set == "UTF8" || code_set == "ANSIX3.41968";
}

// Well-formed characters as they are, each other byte as one replacement
// character.
void DecodeUtf8(std::string_view name, std::u16string& text) {
  const auto byte_at = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char first = byte_at(i);
    std::size_t length = 0;
    std::uint32_t code_point = first;
    // These bounds apply to the second byte only. Narrowing them refuses overlong forms (after E0
    // and F0), surrogates (after ED) and values above U+10FFFF (after F4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first < 0x80) {
      length = 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
      length = 2;
      code_point = first & 0x1Fu;
    } else if (first >= 0xE0 && first <= 0xEF) {
      length = 3;
      code_point = first & 0x0Fu;
      if (first == 0xE0) low = 0xA0;
      if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
      length = 4;
      code_point = first & 0x07u;
      if (first == 0xF0) low = 0x90;
      if (first == 0xF4) high = 0x8F;
    }
    // Length is still 0 for a byte that cannot begin a character, such as 0x80 or 0xFF. A
    // character cut off by the end of the name fails here too, before the loop could read past it.
    bool well_formed = length > 0 && i + length <= name.size();
    for (std::size_t k = 1; well_formed && k < length; ++k) {
      const unsigned char next = byte_at(i + k);
      well_formed = next >= (k == 1 ? low : 0x80) && next <= (k == 1 ? high : 0xBF);
      // Each further byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29 = 0xE9.
      code_point = (code_point << 6) | (next & 0x3Fu);
    }
    if (!well_formed) {
      text.push_back(u'\uFFFD');
      // Only the first byte is given up, and reading resumes at the next: E2 82 41 gives two
      // replacement characters, then "A".
      ++i;
      continue;
    }
    if (code_point < 0x10000) {
      text.push_back(static_cast<char16_t>(code_point));
    } else {
      text.push_back(static_cast<char16_t>(U16_LEAD(code_point)));
      text.push_back(static_cast<char16_t>(U16_TRAIL(code_point)));
    }
    i += length;
  }
}

// The locale's name without its code set and modifier.
std::string BareLocaleName(std::string name) {
  // "de_DE.UTF-8@euro" becomes "de_DE"; a name with neither mark stays whole, and one that begins
  // with a mark becomes empty.
  name = name.substr(0, name.find_first_of(".@"));
  return name == "POSIX" ? "C" : name;
}

// The first variable that is set and not empty wins, so LC_ALL overrides LC_COLLATE, and that
// overrides LANG.
std::string UserLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

struct Collation::State {
  // Null in the C locale, which folds case and compares code units.
  UCollator* collator = nullptr;
  // The name a converter is opened by; read only when utf8 is false.
  std::string code_set;
  bool utf8 = true;

  ~State() {
    if (collator != nullptr) ucol_close(collator);
  }

  // The name as text; names the code set cannot read are read as UTF-8.
  std::u16string Decode(std::string_view name) const {
    std::u16string text;
    Decode(name, text);
    return text;
  }

  // The same into text, reusing its buffer.
  void Decode(std::string_view name, std::u16string& text) const {
    text.clear();
    if (!utf8 && DecodeInCodeSet(name, text)) return;
    // A failed conversion may already have resized text, and DecodeUtf8 only appends, so the
    // leftovers must go first.
    text.clear();
    DecodeUtf8(name, text);
  }

  // False means the converter could not be opened or the name does not convert; text may then hold
  // anything. The thread's converter is kept between calls and replaced when another Collation
  // brings a different code set.
  bool DecodeInCodeSet(std::string_view name, std::u16string& text) const {
    // A converter serves one thread at a time.
    thread_local struct Converter {
      UConverter* converter = nullptr;
      std::string code_set;
      ~Converter() {
        if (converter != nullptr) ucnv_close(converter);
      }
    } converter;
    UErrorCode status = U_ZERO_ERROR;
    if (converter.converter == nullptr || converter.code_set != code_set) {
      if (converter.converter != nullptr) ucnv_close(converter.converter);
      converter.converter = ucnv_open(code_set.c_str(), &status);
      converter.code_set = code_set;
      if (U_FAILURE(status)) {
        converter.converter = nullptr;
        return false;
      }
      // Stopping at bytes the code set lacks, instead of substituting for them, is what lets the
      // caller notice and read the whole name as UTF-8.
      ucnv_setToUCallBack(converter.converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr,
                          nullptr, &status);
    }
    if (converter.converter == nullptr) return false;
    // The last name may have ended inside a character or in a shifted state, which must not leak
    // into this one.
    ucnv_reset(converter.converter);
    // Two units a byte and one for the closing zero: a 3-byte name gets 7. A longer result is
    // reported as an overflow and counts as a failure.
    text.resize(name.size() * 2 + 1);
    const int32_t length = ucnv_toUChars(converter.converter, text.data(),
                                         static_cast<int32_t>(text.size()), name.data(),
                                         static_cast<int32_t>(name.size()), &status);
    if (U_FAILURE(status)) return false;
    text.resize(static_cast<std::size_t>(length));
    return true;
  }

  // Each code point folded to its simple case folding, as UTF-16 code units
  // written high byte first, so bytes compare as code units do.
  static void AppendFoldedUnits(const std::u16string& text, std::string& keys) {
    // "É" (U+00C9) folds to U+00E9 and is appended as the bytes 00 E9.
    for (std::size_t i = 0; i < text.size();) {
      UChar32 c;
      U16_NEXT(text.data(), i, text.size(), c);
      const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
      const auto put = [&keys](char16_t unit) {
        keys.push_back(static_cast<char>(unit >> 8));
        keys.push_back(static_cast<char>(unit & 0xFF));
      };
      if (folded < 0x10000) {
        put(static_cast<char16_t>(folded));
      } else {
        put(static_cast<char16_t>(U16_LEAD(folded)));
        put(static_cast<char16_t>(U16_TRAIL(folded)));
      }
    }
  }
};

// Each early return leaves the collator null, which selects the folded order. The code set is
// always the system's, even when locale_name carries one of its own.
Collation::Collation(const std::string& locale_name) : state_(std::make_unique<State>()) {
  state_->code_set = LocaleCodeSet();
  state_->utf8 = ReadsAsUtf8(state_->code_set);
  const std::string name = BareLocaleName(locale_name.empty() ? UserLocaleName() : locale_name);
  if (name.empty() || name == "C") return;
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(name.c_str(), &status);
  if (U_FAILURE(status)) return;
  // Case-insensitive, accents and punctuation counted, digits one by one.
  const UColAttributeValue settings[][2] = {
      {static_cast<UColAttributeValue>(UCOL_NORMALIZATION_MODE), UCOL_ON},
      {static_cast<UColAttributeValue>(UCOL_STRENGTH), UCOL_SECONDARY},
      {static_cast<UColAttributeValue>(UCOL_NUMERIC_COLLATION), UCOL_OFF},
      {static_cast<UColAttributeValue>(UCOL_ALTERNATE_HANDLING), UCOL_NON_IGNORABLE},
  };
  for (const auto& setting : settings) {
    // ICU calls do nothing when handed a failed status, so without this reset one refused setting
    // would block those after it.
    status = U_ZERO_ERROR;
    ucol_setAttribute(collator, static_cast<UColAttribute>(setting[0]), setting[1], &status);
  }
  // From here State owns the collator and closes it.
  state_->collator = collator;
}

// Defined here because destroying the unique_ptr needs the whole State.
Collation::~Collation() = default;

// Made at the first call, even when threads race for it; later changes to the environment have no
// effect.
const Collation& Collation::User() {
  static const Collation collation;
  return collation;
}

// Zero does not mean equal bytes: "README" and "readme" compare as equal. With only a empty the
// result is 0 - 1 = -1; with both empty it is 0.
int Collation::Compare(std::string_view a, std::string_view b) const {
  // An empty name comes first, whatever the other holds.
  if (a.empty() || b.empty()) return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
  const std::u16string text_a = state_->Decode(a);
  const std::u16string text_b = state_->Decode(b);
  if (state_->collator != nullptr) {
    return ucol_strcoll(state_->collator, text_a.data(), static_cast<int32_t>(text_a.size()),
                        text_b.data(), static_cast<int32_t>(text_b.size()));
  }
  std::string keys_a;
  std::string keys_b;
  State::AppendFoldedUnits(text_a, keys_a);
  State::AppendFoldedUnits(text_b, keys_b);
  // std::string compares its bytes as unsigned, so 0xE9 comes after 0x7A, as the unit order needs.
  return keys_a.compare(keys_b);
}

void Collation::AppendSortKey(std::string_view name, std::string& keys) const {
  // One buffer a thread: a key is made for each of many names in a row.
  thread_local std::u16string text;
  state_->Decode(name, text);
  if (state_->collator == nullptr) {
    State::AppendFoldedUnits(text, keys);
    return;
  }
  // Keys already in the string stay untouched; the new one is written behind them.
  const std::size_t start = keys.size();
  // A first guess, 56 bytes for 10 units, that can spare a second call.
  std::size_t room = 16 + text.size() * 4;
  for (;;) {
    keys.resize(start + room);
    const int32_t length = ucol_getSortKey(
        state_->collator, text.data(), static_cast<int32_t>(text.size()),
        reinterpret_cast<std::uint8_t*>(keys.data() + start), static_cast<int32_t>(room));
    // A length of 0 means ICU made no key; keys then shrinks back to its old size.
    if (static_cast<std::size_t>(length) <= room) {
      // Without the closing zero, which only ends the key.
      keys.resize(start + static_cast<std::size_t>(std::max(length - 1, 0)));
      return;
    }
    // ICU reports the full length needed even when the buffer is too small, so the next pass has
    // room.
    room = static_cast<std::size_t>(length);
  }
}

}  // namespace tallyfix::platform
