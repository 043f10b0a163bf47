// The renumber command: renumbered copies (or empty folders) in the work folder.
#ifndef TALLYFIX_ENGINE_RENUMBER_COMMAND_H_
#define TALLYFIX_ENGINE_RENUMBER_COMMAND_H_

#include <string>
#include <string_view>

#include "engine/command_progress.h"
#include "engine/entry_list.h"

namespace tallyfix {

namespace platform {
class DirectoryHandle;
}  // namespace platform

// Creates shown_directory + "/temp", then for each selected entry in list order
// copies the file (File mode) or creates an empty folder (Folder mode) under
// the renumbered name there. File-system failures are skipped; a conversion
// error stops the command at its entry and propagates. Nothing is made when
// `temp` is not a directory, or is a link of a user other than the one
// running the command and the shown directory's owner, or leads back to the
// shown directory. Copy temporaries that killed runs left there go first.
void RenumberSelection(const std::string& shown_directory, const EntryList& entries,
                       ListMode list_mode, std::string_view delta_text);
// As above, asking progress before each selected entry whether to go on.
void RenumberSelection(const std::string& shown_directory, const EntryList& entries,
                       ListMode list_mode, std::string_view delta_text,
                       CommandProgress& progress);
// As above in the shown directory held open: a folder renamed or put in its
// place meanwhile never redirects the command, and in a directory removed
// meanwhile nothing is made.
void RenumberSelection(const platform::DirectoryHandle& shown_directory,
                       const EntryList& entries, ListMode list_mode,
                       std::string_view delta_text, CommandProgress& progress);

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_RENUMBER_COMMAND_H_
