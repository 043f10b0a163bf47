/*
 * Creates the QApplication while a message handler of its own stands in for the previous one.
 * OpenDisplay prepares the failure line and the platform before construction starts; during it,
 * HoldMessage stores Qt's messages through the file-wide pointer opening, or prints the failure
 * line and ends the process on a fatal one. After a successful start the held messages go to the
 * previous handler in the order they came.
 */
#include "ui/qt/display_start.h"

#include <QIcon>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tallyfix {
namespace {

// A variable set to an empty text counts as not set.
bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// A message with its context, which itself cannot be copied.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};

// What Qt says while the application object is built is held back: when no
// display opens, one clear line replaces it all.
struct Opening {
  std::string no_display_message;
  std::vector<HeldMessage> held;
};
Opening* opening = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", opening->no_display_message.c_str());
    // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
    // flushed by hand. Returning instead would let Qt abort.
    std::fflush(stderr);
    std::_Exit(1);
  }
  opening->held.push_back(
      {type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    // One arg() call fills both places of %1, so 16 gives the folder 16x16.
    icon.addFile(QStringLiteral(":/icons/%1x%1/apps/tallyfix.png").arg(size));
  }
  return icon;
}

std::string ChosenPlatform(const char* qt_qpa_platform, const char* wayland_display,
                           const char* display) {
  if (IsSet(qt_qpa_platform)) return {};
  if (IsSet(wayland_display) && IsSet(display)) return "xcb";
  return {};
}

std::string NoDisplayMessage(const char* qt_qpa_platform, const char* display) {
  std::string japanese;
  std::string english;
  if (IsSet(qt_qpa_platform)) {
    japanese = english = std::string("QT_QPA_PLATFORM=") + qt_qpa_platform;
  } else if (IsSet(display)) {
    japanese = english = std::string("DISPLAY=") + display;
  } else {
    japanese = "DISPLAY が未設定です";
    english = "DISPLAY is not set";
  }
  return "tallyfix: 画面を開けません（" + japanese +
         "）。デスクトップのセッションで起動してください。 Cannot open a display (" + english +
         "): start Tallyfix in a desktop session.";
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
  const char* user_platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  // Built from the user's own setting before qputenv below changes it, so the message does not
  // name a platform chosen here.
  Opening this_opening{NoDisplayMessage(user_platform, display), {}};
  const std::string platform =
      ChosenPlatform(user_platform, std::getenv("WAYLAND_DISPLAY"), display);
  // Must come before the QApplication is constructed, which is when Qt reads the variable.
  if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));

  // HoldMessage uses this pointer unchecked, so it is set before the handler goes in and cleared
  // only after the handler is out.
  opening = &this_opening;
  const QtMessageHandler previous_handler = qInstallMessageHandler(&HoldMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous_handler);
  opening = nullptr;
  for (const HeldMessage& message : this_opening.held) {
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category);
    previous_handler(message.type, context, message.text);
  }

  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tallyfix.tallyfix"));
  QApplication::setWindowIcon(ProgramIcon());
  return application;
}

}  // namespace tallyfix
