#include "ui/qt/window_first.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace tallyfix {

WindowFirst::WindowFirst(QWidget& window, Around around)
    : QObject(&window), window_(window), around_(std::move(around)) {
  window_.installEventFilter(this);
}

bool WindowFirst::eventFilter(QObject* watched, QEvent* event) {
  if (!holding_) return false;
  if (watched == &window_) {
    // The platform window exists from the show event on; its exposure says
    // when the window is on screen.
    if (event->type() == QEvent::Show && window_.windowHandle() != nullptr) {
      window_.windowHandle()->installEventFilter(this);
    }
    return false;
  }
  if (event->type() != QEvent::Expose || watched != window_.windowHandle() ||
      !window_.windowHandle()->isExposed()) {
    return false;
  }
  // Paint the window as it stands, then let the controls read.
  static_cast<QObject*>(window_.windowHandle())->event(event);
  Release();
  return true;
}

void WindowFirst::Release() {
  holding_ = false;
  window_.removeEventFilter(this);
  window_.windowHandle()->removeEventFilter(this);
  const auto run = [steps = std::exchange(steps_, {})] {
    for (const auto& step : steps) step();
  };
  if (around_) {
    around_(run);
  } else {
    run();
  }
}

void RunWhenOnScreen(QWidget& control, std::function<void()> step) {
  auto* hold = control.window()->findChild<WindowFirst*>(QString(), Qt::FindDirectChildrenOnly);
  if (hold != nullptr && hold->holding_) {
    hold->steps_.push_back(std::move(step));
    return;
  }
  step();
}

}  // namespace tallyfix
