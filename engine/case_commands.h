// The case commands: renaming selected entries in place to upper or lower case.
#ifndef TALLYFIX_ENGINE_CASE_COMMANDS_H_
#define TALLYFIX_ENGINE_CASE_COMMANDS_H_

#include <string>
#include <string_view>

#include "engine/code_page.h"
#include "engine/command_progress.h"
#include "engine/entry_list.h"

namespace tallyfix {

namespace platform {
class DirectoryHandle;
}  // namespace platform

enum class CaseTarget { kUpper, kLower };

// The name in the target case, always of the same length in bytes.
std::string MapCase(std::string_view name, CaseTarget target,
                    const CodePage& code_page = CodePage::System());

// Moves every selected entry of the current directory to its mapped name,
// never replacing another entry; failures are skipped silently.
void ChangeCaseOfSelection(const EntryList& entries, ListMode list_mode, CaseTarget target);
// As above, asking progress before each selected entry whether to go on.
void ChangeCaseOfSelection(const EntryList& entries, ListMode list_mode, CaseTarget target,
                           CommandProgress& progress);
// As above in the shown directory held open: a folder renamed or put in its
// place meanwhile never redirects the command.
void ChangeCaseOfSelection(const platform::DirectoryHandle& shown_directory,
                           const EntryList& entries, ListMode list_mode, CaseTarget target,
                           CommandProgress& progress);

// Finishes or undoes every case change that a killed or crashed run left
// half made, as the program does when it starts.
void ResolveInterruptedCaseChanges();

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_CASE_COMMANDS_H_
