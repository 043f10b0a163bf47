#include <windows.h>

#include "platform/process.h"

namespace tallyfix::platform {

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

// A process that ended but is still held open by someone is gone too.
bool ProcessIsGone(long id) {
  if (id <= 0) return false;
  const HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD exit_code = 0;
  const bool ended = GetExitCodeProcess(process, &exit_code) && exit_code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

}  // namespace tallyfix::platform
