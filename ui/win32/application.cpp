#include "ui/win32/application.h"

#include <windows.h>

#include <optional>

#include "engine/case_commands.h"
#include "engine/current_directory.h"
#include "engine/errors.h"
#include "ui/win32/common_controls.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/main_window.h"
#include "ui/win32/number_dialog.h"
#include "ui/win32/services.h"
#include "ui/win32/wide_text.h"

namespace tallyfix {
namespace {

// Maximised or minimised only when started so; otherwise normal.
int StartShowCommand() {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  GetStartupInfoW(&start);
  if ((start.dwFlags & STARTF_USESHOWWINDOW) != 0 &&
      (start.wShowWindow == SW_SHOWMAXIMIZED || start.wShowWindow == SW_SHOWMINNOACTIVE)) {
    return start.wShowWindow;
  }
  return SW_SHOWNORMAL;
}

}  // namespace

int RunTallyfix() {
  LoadCommonControls();
  // For the screen readers' names of the lists and selectors.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const Services services = SystemServices();
  // What a killed run left half made is put right before anything is listed.
  ResolveInterruptedCaseChanges();
  // A start directory that cannot be entered leaves the lists on the nearest
  // one above it; one box says why, once the window shows them.
  const std::optional<InOutError> start_refused = EnterStartDirectory();
  TForm1 form1(services);
  TDalog1 dalog1(form1.Handle(), services.repeat_clock);
  form1.SetNumberDialog(&dalog1);
  form1.Show(StartShowCommand());
  if (start_refused) {
    services.error_box.Show(form1.Handle(), WideFromUtf8(ErrorBoxText(start_refused->what())));
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TranslateDialogKey(form1.Handle(), message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace tallyfix
