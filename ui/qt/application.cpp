#include "ui/qt/application.h"

#include <QApplication>
#include <QString>
#include <optional>
#include <string>

#include "engine/case_commands.h"
#include "engine/current_directory.h"
#include "ui/qt/error_box.h"
#include "ui/qt/main_window.h"
#include "ui/qt/number_dialog.h"
#include "ui/qt/qt_translation.h"
#include "ui/qt/window_first.h"

namespace tallyfix {

int RunTallyfix(const platform::DriveSource& drives, ProgressObserver* observer) {
  // The error box takes its title from here. The display name stays unset:
  // Qt would append it to every other window's caption.
  QApplication::setApplicationName(QStringLiteral("Tallyfix"));
  InstallQtTranslation();
  // What a killed run left half made is put right before anything is listed.
  ResolveInterruptedCaseChanges();
  // A start directory that cannot be entered leaves the lists on the nearest
  // one above it; one box says why, once the window shows them.
  const std::optional<InOutError> start_refused = EnterStartDirectory();
  TForm1 form1(drives, observer);
  TDalog1 dalog1(&form1);
  form1.SetNumberDialog(&dalog1);
  form1.showNormal();
  if (start_refused) {
    RunWhenOnScreen(form1, [message = std::string(start_refused->what())] {
      ShowErrorBox(message);
    });
  }
  return QApplication::exec();
}

}  // namespace tallyfix
