/*
 * Hands each selected name to progress, then to the command's action, until progress refuses.
 */
#include "engine/command_progress.h"

#include <vector>

namespace tallyfix {

void ForEachSelected(const EntryList& entries, CommandProgress& progress,
                     const std::function<void(const std::string& name)>& act) {
  // Taken once before the loop, so total and order stay fixed while act runs.
  const std::vector<int> selected = entries.SelectedIndices();
  const int total = static_cast<int>(selected.size());
  int done = 0;
  for (const int index : selected) {
    const std::string name = entries.Name(index);
    if (!progress.BeforeEntry(done++, total, name)) return;
    act(name);
  }
}

}  // namespace tallyfix
