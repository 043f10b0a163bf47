// The visible names entries of ours carry between two steps: they hold the
// entry's own name (or as much of it as fits) and this process's id, so a
// user finds them and tells whose they are.
#ifndef TALLYFIX_PLATFORM_INTERMEDIATE_NAMES_H_
#define TALLYFIX_PLATFORM_INTERMEDIATE_NAMES_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/code_set.h"

namespace tallyfix::platform {

// The longest name of one entry both systems take, in bytes.
inline constexpr std::size_t kLongestName = 255;

// "<name>.tallyfix-<pid>", then "<name>.tallyfix-<pid>-<attempt>": the
// intermediate name of an entry whose case changes. Where that would be
// longer than `longest` bytes the short form keeps only the name's start,
// cut at a character boundary; empty when not even the mark fits.
std::string CaseIntermediateName(const std::string& name, int attempt,
                                 std::size_t longest = kLongestName);

// "<target_name>.tallyfix-copy-<pid>" and so on: an unfinished copy, with
// the same short form.
std::string CopyTemporaryName(const std::string& target_name, int attempt,
                              std::size_t longest = kLongestName);

// "tallyfix-probe-<pid>" and so on: an empty folder that lives for a moment
// to learn whether two folders show the same entries.
std::string ProbeName(int attempt);
bool IsProbeName(std::string_view name);

// Whether name has the form of a copy temporary; the form alone proves
// nothing about who made the file.
bool IsCopyTemporaryName(std::string_view name);

// Whether name is a copy temporary whose process no longer runs.
bool IsStaleCopyTemporary(std::string_view name);

// The longest start of name, at most `size` bytes, that ends on a character
// boundary of a double-byte code page; for any other, one that ends outside
// a UTF-8 sequence, as volumes that store UTF-8 whatever the locale want.
std::string_view CutAtCharacter(std::string_view name, std::size_t size,
                                const CodePageFacts& code_page);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_INTERMEDIATE_NAMES_H_
