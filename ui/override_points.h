// What tests may run inside the user interface's commands. The program leaves
// it empty; only ui/ and the ui test seams library include this.
#ifndef TALLYFIX_UI_OVERRIDE_POINTS_H_
#define TALLYFIX_UI_OVERRIDE_POINTS_H_

#include <functional>

namespace tallyfix {

// Runs first thing before each entry of every command when set.
std::function<void()>& BeforeEntryHook();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_OVERRIDE_POINTS_H_
