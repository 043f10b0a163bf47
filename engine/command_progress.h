// How a command tells its way through the selected entries and learns to stop.
#ifndef TALLYFIX_ENGINE_COMMAND_PROGRESS_H_
#define TALLYFIX_ENGINE_COMMAND_PROGRESS_H_

#include <functional>
#include <string>
#include <string_view>

#include "engine/entry_list.h"

namespace tallyfix {

class CommandProgress {
 public:
  virtual ~CommandProgress() = default;
  // Runs before each selected entry is handled, with the number of selected
  // entries already handled, their total and the entry's name. False stops
  // the command before this entry; what was done stays done.
  virtual bool BeforeEntry(int done, int total, std::string_view name) = 0;
};

// Goes through every entry to its end.
class NoProgress final : public CommandProgress {
 public:
  bool BeforeEntry(int, int, std::string_view) override { return true; }
};

// The loop of every command: act on each selected entry's name in list
// order, progress asked before each whether to go on.
void ForEachSelected(const EntryList& entries, CommandProgress& progress,
                     const std::function<void(const std::string& name)>& act);

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_COMMAND_PROGRESS_H_
