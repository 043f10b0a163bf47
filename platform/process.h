// This process's id and whether another process still runs: what the names
// of our intermediate entries and their clean-up need of the system.
#ifndef TALLYFIX_PLATFORM_PROCESS_H_
#define TALLYFIX_PLATFORM_PROCESS_H_

namespace tallyfix::platform {

// The system's id of this process.
long CurrentProcessId();

// Whether no process of the id runs any more; false when the system does not
// say.
bool ProcessIsGone(long id);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_PROCESS_H_
