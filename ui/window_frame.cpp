#include "ui/window_frame.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace tallyfix {

WhenFramed::WhenFramed(QWidget& window, std::function<void(const QMargins& frame)> step)
    : QObject(&window), window_(window), step_(std::move(step)) {
  window_.installEventFilter(this);
  Watch();
}

void WhenFramed::Watch() {
  if (window_.windowHandle() != nullptr) window_.windowHandle()->installEventFilter(this);
}

bool WhenFramed::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    if (event->type() == QEvent::Show) Watch();
    return false;
  }
  // The window manager moves the window into its frame, and exposes it only
  // once framed; by then the margins are known.
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
      break;
    default:
      return false;
  }
  const QMargins frame = window_.windowHandle()->frameMargins();
  if (frame.isNull()) return false;
  window_.removeEventFilter(this);
  window_.windowHandle()->removeEventFilter(this);
  step_(frame);
  deleteLater();
  return false;
}

}  // namespace tallyfix
