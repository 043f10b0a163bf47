// Tallyfix.exe started as another process for a test, its main window
// found from outside, and the process ended if a failed check left it running.
#ifndef TALLYFIX_TESTS_SUPPORT_WIN32_PROGRAM_H_
#define TALLYFIX_TESTS_SUPPORT_WIN32_PROGRAM_H_

#include <windows.h>

#include <string>

#include "support/win32_fixtures.h"

namespace tallyfix::win32_test {

// The program beside the tests; a path of the build machine is reached
// through Wine's drive for its root.
inline std::wstring ProgramPath() {
  std::wstring path = Wide(TALLYFIX_PROGRAM);
  if (!path.empty() && path.front() == L'/') path = L"Z:" + path;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

inline HWND MainWindowOf(DWORD process) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    for (HWND window = FindWindowW(L"TForm1", nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, L"TForm1", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == process && IsWindowVisible(window)) return window;
    }
    Sleep(50);
  }
  return nullptr;
}

// Ends the program if a failed check left it running.
class StartedProgram {
 public:
  explicit StartedProgram(const PROCESS_INFORMATION& process) : process_(process) {}
  ~StartedProgram() {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

 private:
  PROCESS_INFORMATION process_;
};

// Starts the program in folder; false when it cannot be started.
inline bool StartProgram(const std::string& folder, PROCESS_INFORMATION& process) {
  std::wstring command = L"\"" + ProgramPath() + L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  return CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Wide(folder).c_str(), &start, &process) != FALSE;
}

}  // namespace tallyfix::win32_test

#endif  // TALLYFIX_TESTS_SUPPORT_WIN32_PROGRAM_H_
