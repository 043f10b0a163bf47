/*
 * Turns a name's bytes into the two keys that name matching compares. Both come from the same
 * decoded text and the same helper, so they differ only in the upper-casing done first.
 */
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include "platform/name_folding.h"

namespace tallyfix::platform {
namespace {

std::u16string NfkcCaseFolded(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
  icu::UnicodeString folded;
  // The normalizer may be used only when it was obtained, and normalize can fail in turn; both
  // failures end in the same status and reach the fallback below.
  if (U_SUCCESS(status)) folded = folding->normalize(text, status);
  // Without ICU's data plain case folding is the widest rule left.
  if (U_FAILURE(status)) folded = icu::UnicodeString(text).foldCase();
  return std::u16string(folded.getBuffer(), static_cast<std::size_t>(folded.length()));
}

}  // namespace

FoldedName::FoldedName(std::string_view name) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  folded_ = NfkcCaseFolded(text);
  // toUpper changes its string in place, hence the copy. The root locale keeps the user's language
  // out of the result: a Turkish locale would turn i into a dotted capital.
  upper_folded_ = NfkcCaseFolded(icu::UnicodeString(text).toUpper(icu::Locale::getRoot()));
}

}  // namespace tallyfix::platform
