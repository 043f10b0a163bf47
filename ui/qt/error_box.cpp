/*
 * Shows a message, worded by ErrorBoxText and read as UTF-8, in a critical message box over the
 * active window, and returns once the user has closed it.
 */
#include "ui/qt/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <string>

#include "engine/errors.h"

namespace tallyfix {

void ShowErrorBox(std::string_view message) {
  const std::string text = ErrorBoxText(message);
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace tallyfix
