// tallyfix-error-box: shows one message in Tallyfix's error box. The launcher
// uses it for what it cannot do, which a file manager would otherwise hide.
//   tallyfix-error-box MESSAGE
#include <QApplication>
#include <QString>
#include <memory>
#include <string>

#include "ui/qt/display_start.h"
#include "ui/qt/error_box.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // The message is no option for Qt, whatever it starts with.
  const std::string message = argv[1];
  int qt_argc = 1;
  const std::unique_ptr<QApplication> application = tallyfix::OpenDisplay(qt_argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallyfix"));
  tallyfix::ShowErrorBox(message);
  return 0;
}
