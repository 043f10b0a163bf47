// Whether a volume that ignores case may take two names for one.
#ifndef TALLYFIX_PLATFORM_NAME_FOLDING_H_
#define TALLYFIX_PLATFORM_NAME_FOLDING_H_

#include <string>
#include <string_view>

namespace tallyfix::platform {

// A name folded by the widest rule a volume may match names by: full Unicode
// case folding with compatibility forms (so canonically equal names match
// too), once as it is and once upper-cased first (exFAT's and NTFS's tables
// take the dotless i for an I, which folding alone keeps apart). Bytes that
// are no UTF-8 fold to one replacement character, so such names match more
// often, never less.
class FoldedName {
 public:
  explicit FoldedName(std::string_view name);

  bool MayMatch(const FoldedName& other) const {
    return folded_ == other.folded_ || upper_folded_ == other.upper_folded_;
  }

 private:
  std::u16string folded_;
  std::u16string upper_folded_;
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_NAME_FOLDING_H_
