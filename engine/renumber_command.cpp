#include "engine/renumber_command.h"

#include <string>
#include <string_view>

#include "engine/name_split.h"
#include "engine/path.h"
#include "platform/directory_handle.h"
#include "platform/file_operations.h"

namespace tallyfix {

void RenumberSelection(const std::string& shown_directory, const EntryList& entries,
                       ListMode list_mode, std::string_view delta_text) {
  NoProgress progress;
  RenumberSelection(shown_directory, entries, list_mode, delta_text, progress);
}

void RenumberSelection(const std::string& shown_directory, const EntryList& entries,
                       ListMode list_mode, std::string_view delta_text,
                       CommandProgress& progress) {
  // Opened once: a folder renamed or swapped meanwhile cannot redirect the
  // sources or the copies of later entries.
  const auto shown = platform::DirectoryHandle::Open(shown_directory);
  const auto work_folder = shown.OpenWorkFolder(std::string(kWorkFolderName));
  platform::RemoveStaleTemporaries(shown, std::string(kWorkFolderName));
  const int count = entries.Count();
  const int total = CountSelected(entries, count);
  int done = 0;
  for (int index = 0; index < count; ++index) {
    if (!entries.Selected(index)) continue;
    const std::string name = entries.Name(index);
    if (!progress.BeforeEntry(done++, total, name)) return;
    const std::string new_name = RenumberName(name, delta_text);
    if (list_mode == ListMode::kFile) {
      platform::CopyFileReplacing(shown, name, work_folder, new_name);
    } else {
      platform::MakeDirectory(work_folder, new_name);
    }
  }
}

}  // namespace tallyfix
