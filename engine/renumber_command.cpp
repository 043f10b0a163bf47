#include "engine/renumber_command.h"

#include <string>
#include <string_view>

#include "engine/case_commands.h"
#include "engine/name_split.h"
#include "engine/path.h"
#include "platform/copy_batch.h"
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
  RenumberSelection(platform::DirectoryHandle::Open(shown_directory), entries, list_mode,
                    delta_text, progress);
}

void RenumberSelection(const platform::DirectoryHandle& shown, const EntryList& entries,
                       ListMode list_mode, std::string_view delta_text,
                       CommandProgress& progress) {
  // A case change a killed run left half made is put right first, so no
  // intermediate name of ours is copied as if it were the user's.
  ResolveInterruptedCaseChanges();
  const auto work_folder = shown.OpenWorkFolder(std::string(kWorkFolderName));
  // Where no copy goes, nothing is swept either: a `temp` refused as a view
  // of the shown folder holds the shown folder's own entries.
  if (work_folder.valid()) platform::RemoveStaleTemporaries(shown, std::string(kWorkFolderName));
  // A name that cannot be renumbered stops the command after the copies of
  // the entries before it are made.
  platform::CopyBatch copies(shown, work_folder);
  ForEachSelected(entries, progress, [&](const std::string& name) {
    const std::string new_name = RenumberName(name, delta_text);
    if (list_mode == ListMode::kFile) {
      copies.Copy(name, new_name);
    } else {
      platform::MakeDirectory(work_folder, new_name);
    }
  });
  copies.Finish();
}

}  // namespace tallyfix
