// The system's string order for names: case-insensitive, in the user's
// locale, character by character, with sort keys that keep that order.
#ifndef TALLYFIX_PLATFORM_COLLATION_H_
#define TALLYFIX_PLATFORM_COLLATION_H_

#include <memory>
#include <string>
#include <string_view>

namespace tallyfix::platform {

class Collation {
 public:
  // The order of the named locale ("en_US", "ja_JP", "C"); empty names the
  // user's locale.
  explicit Collation(const std::string& locale_name = {});
  ~Collation();
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  // The user's locale's order, made once.
  static const Collation& User();

  // Below, at or above zero as a sorts before, with or after b. Names are the
  // system's bytes, read in the locale's code set; several threads may
  // compare at once.
  int Compare(std::string_view a, std::string_view b) const;
  // Appends the name's sort key to keys: two keys compared byte by byte, the
  // shorter first where one begins the other, order as Compare does.
  void AppendSortKey(std::string_view name, std::string& keys) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_COLLATION_H_
