// Entering directories as the process's current directory, with the error the
// program reports when the system refuses.
#ifndef TALLYFIX_ENGINE_CURRENT_DIRECTORY_H_
#define TALLYFIX_ENGINE_CURRENT_DIRECTORY_H_

#include <optional>
#include <string>

#include "engine/errors.h"

namespace tallyfix {

// Makes path the current directory; throws InOutError with the system's code
// when refused, leaving the current directory as it was.
void EnterDirectory(const std::string& path);

// The full path of the current directory as the system reports it.
std::string CurrentDirectory();

// Enters the process's current directory anew or, where the system refuses
// it (removed, no permission), the nearest directory above it that can be
// entered, the root at worst. Returns the refusal of the start directory.
std::optional<InOutError> EnterStartDirectory();

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_CURRENT_DIRECTORY_H_
