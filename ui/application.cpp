#include "ui/application.h"

#include <QApplication>
#include <QString>

#include "ui/main_window.h"
#include "ui/number_dialog.h"

namespace tallyfix {

int RunTallyfix() {
  // The error box takes its title from here. The display name stays unset:
  // Qt would append it to every other window's caption.
  QApplication::setApplicationName(QStringLiteral("Tallyfix"));
  TForm1 form1;
  TDalog1 dalog1;
  form1.SetNumberDialog(&dalog1);
  form1.showNormal();
  return QApplication::exec();
}

}  // namespace tallyfix
