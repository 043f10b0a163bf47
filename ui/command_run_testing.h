// Lets tests make each entry of a command slow, so that its progress window,
// stop and close can be seen. The program itself never calls this.
#ifndef TALLYFIX_UI_COMMAND_RUN_TESTING_H_
#define TALLYFIX_UI_COMMAND_RUN_TESTING_H_

#include <functional>

namespace tallyfix {

// Runs hook first thing before each entry of every command; an empty hook
// removes it.
void SetBeforeEntryHookForTesting(std::function<void()> hook);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_COMMAND_RUN_TESTING_H_
