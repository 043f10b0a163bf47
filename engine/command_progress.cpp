#include "engine/command_progress.h"

namespace tallyfix {

int CountSelected(const EntryList& entries, int count) {
  int selected = 0;
  for (int index = 0; index < count; ++index) {
    if (entries.Selected(index)) ++selected;
  }
  return selected;
}

void ForEachSelected(const EntryList& entries, CommandProgress& progress,
                     const std::function<void(const std::string& name)>& act) {
  const int count = entries.Count();
  const int total = CountSelected(entries, count);
  int done = 0;
  for (int index = 0; index < count; ++index) {
    if (!entries.Selected(index)) continue;
    const std::string name = entries.Name(index);
    if (!progress.BeforeEntry(done++, total, name)) return;
    act(name);
  }
}

}  // namespace tallyfix
