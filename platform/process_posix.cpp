#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/process.h"

namespace tallyfix::platform {

long CurrentProcessId() { return getpid(); }

// An id past the range of process ids names no process we could ask about.
bool ProcessIsGone(long id) {
  if (id <= 0 || id > std::numeric_limits<pid_t>::max()) return false;
  return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

}  // namespace tallyfix::platform
