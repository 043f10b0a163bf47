// Opens the number dialog as the program first shows it and saves a picture
// of it with its window frame: screenshot_dialog_ui OUTPUT.png
#include <QApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "ui/qt/number_dialog.h"

namespace {

// Long enough for the window to be mapped, framed and painted.
constexpr int kSettleMs = 1000;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tallyfix");
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  tallyfix::TDalog1 dialog;
  bool saved = false;
  QTimer::singleShot(kSettleMs, &dialog, [&] {
    const QRect frame = dialog.frameGeometry();
    saved = dialog.screen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(QString::fromLocal8Bit(argv[1]));
    dialog.Button1Click();
  });
  dialog.ShowModal();
  if (!saved) std::fprintf(stderr, "%s: could not save %s\n", argv[0], argv[1]);
  return saved ? 0 : 1;
}
