#include "engine/renumber_command.h"

#include <string>
#include <string_view>

#include "engine/name_split.h"
#include "platform/file_operations.h"

namespace tallyfix {
namespace {

// folder + "/" + name, built in one allocation.
std::string PathIn(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, '/').append(name);
  return path;
}

}  // namespace

void RenumberSelection(const std::string& shown_directory, const EntryList& entries,
                       ListMode list_mode, std::string_view delta_text) {
  // Plain concatenation: at "/" the work folder is "//temp", which is "/temp".
  const std::string work_folder = shown_directory + "/temp";
  platform::MakeDirectory(work_folder);
  const int count = entries.Count();
  for (int index = 0; index < count; ++index) {
    if (!entries.Selected(index)) continue;
    const std::string name = entries.Name(index);
    const std::string target = PathIn(work_folder, RenumberName(name, delta_text));
    if (list_mode == ListMode::kFile) {
      platform::CopyFileReplacing(PathIn(shown_directory, name), target);
    } else {
      platform::MakeDirectory(target);
    }
  }
}

}  // namespace tallyfix
