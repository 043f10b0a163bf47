// The visible names entries of ours carry between two steps: they hold the
// entry's own name and this process's id, so a user finds them and a later
// run can tell whether the process that made them is gone.
#ifndef TALLYFIX_PLATFORM_INTERMEDIATE_NAMES_H_
#define TALLYFIX_PLATFORM_INTERMEDIATE_NAMES_H_

#include <string>
#include <string_view>

namespace tallyfix::platform {

// "<name>.tallyfix-<pid>", then "<name>.tallyfix-<pid>-<attempt>": the
// intermediate name of an entry whose case changes.
std::string CaseIntermediateName(const std::string& name, int attempt);

// "<target_name>.tallyfix-copy-<pid>" and so on: an unfinished copy. The
// target name is cut when the whole would be too long for a name.
std::string CopyTemporaryName(const std::string& target_name, int attempt);

// Whether name is a copy temporary whose process no longer runs.
bool IsStaleCopyTemporary(std::string_view name);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_INTERMEDIATE_NAMES_H_
