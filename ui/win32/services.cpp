/*
 * Backs the interfaces of services.h with MessageBoxW, SetTimer and KillTimer and bundles them,
 * with no observer, for the windows.
 */
#include "ui/win32/services.h"

#include "platform/drives.h"
#include "ui/win32/error_box_font.h"

namespace tallyfix {
namespace {

class SystemErrorBox final : public ErrorBox {
 public:
  void Show(HWND owner, const std::wstring& text) override {
    const ErrorBoxFont font(owner);
    MessageBoxW(owner, text.c_str(), L"Tallyfix", MB_OK | MB_ICONSTOP);
  }
};

class SystemRepeatClock final : public RepeatClock {
 public:
  void Start(HWND window, UINT_PTR id, UINT milliseconds) override {
    // Starting an id that already runs on window replaces its timer.
    SetTimer(window, id, milliseconds, nullptr);
  }
  void Stop(HWND window, UINT_PTR id) override { KillTimer(window, id); }
};

}  // namespace

Services SystemServices() {
  // Services keeps references to these two, so they must outlive the call.
  static SystemErrorBox error_box;
  static SystemRepeatClock repeat_clock;
  return Services{platform::SystemDrives(), error_box, repeat_clock, nullptr};
}

}  // namespace tallyfix
