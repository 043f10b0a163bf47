#include "ui/qt/window_frame.h"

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
  // While the window manager is still reparenting, the frame window can be
  // smaller than the window and the margins come out negative; wait for the
  // real frame.
  const QMargins frame = window_.windowHandle()->frameMargins();
  if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 ||
      frame.bottom() < 0) {
    return false;
  }
  window_.removeEventFilter(this);
  window_.windowHandle()->removeEventFilter(this);
  step_(frame);
  deleteLater();
  return false;
}

}  // namespace tallyfix
