// What the Win32 windows take from outside: the drives, the error box, the
// clock of the spin buttons and who hears of each command entry. The program
// hands in the system's; a test hands in its own.
#ifndef TALLYFIX_UI_WIN32_SERVICES_H_
#define TALLYFIX_UI_WIN32_SERVICES_H_

#include <windows.h>

#include <string>

namespace tallyfix {

class ProgressObserver;

namespace platform {
class DriveSource;
}  // namespace platform

class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  // Shows text with the stop icon, "OK" and the title "Tallyfix" over owner,
  // none of whose windows takes input until it is dismissed.
  virtual void Show(HWND owner, const std::wstring& text) = 0;
};

// Paces a held spin button: WM_TIMER with id reaches window after the given
// time, and again at that interval until stopped or started anew.
class RepeatClock {
 public:
  virtual ~RepeatClock() = default;
  virtual void Start(HWND window, UINT_PTR id, UINT milliseconds) = 0;
  virtual void Stop(HWND window, UINT_PTR id) = 0;
};

struct Services {
  const platform::DriveSource& drives;
  ErrorBox& error_box;
  RepeatClock& repeat_clock;
  // May be null.
  ProgressObserver* observer = nullptr;
};

// The system's drives, message box and timers.
Services SystemServices();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_SERVICES_H_
