#include "engine/current_directory.h"

#include "engine/errors.h"
#include "platform/current_directory.h"

namespace tallyfix {

void EnterDirectory(const std::string& path) {
  if (const int code = platform::ChangeCurrentDirectory(path); code != 0) throw InOutError(code);
}

std::string CurrentDirectory() { return platform::GetCurrentDirectoryPath(); }

}  // namespace tallyfix
