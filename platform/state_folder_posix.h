// The user's state folder of the program and the names of the change records
// in it. POSIX backend only.
#ifndef TALLYFIX_PLATFORM_STATE_FOLDER_POSIX_H_
#define TALLYFIX_PLATFORM_STATE_FOLDER_POSIX_H_

#include <string>
#include <string_view>

namespace tallyfix::platform {

inline constexpr std::string_view kChangeRecordPrefix = "changes-";
// A record still being written: no change was made under it yet.
inline constexpr std::string_view kUnfinishedSuffix = ".new";

// $XDG_STATE_HOME/tallyfix, by default ~/.local/state/tallyfix; when missing
// made for the user alone if make_missing, else empty, as when it cannot be made.
std::string StateFolder(bool make_missing);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_STATE_FOLDER_POSIX_H_
