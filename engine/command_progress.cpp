#include "engine/command_progress.h"

namespace tallyfix {

int CountSelected(const EntryList& entries, int count) {
  int selected = 0;
  for (int index = 0; index < count; ++index) {
    if (entries.Selected(index)) ++selected;
  }
  return selected;
}

}  // namespace tallyfix
