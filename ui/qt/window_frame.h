// The window manager's frame around a top-level window, known only once the
// window manager has framed the window.
#ifndef TALLYFIX_UI_QT_WINDOW_FRAME_H_
#define TALLYFIX_UI_QT_WINDOW_FRAME_H_

#include <QMargins>
#include <QObject>
#include <functional>

class QEvent;
class QWidget;

namespace tallyfix {

// Runs step once, with the frame's margins, as soon as they are known after
// the window is next shown; never where no window manager frames it.
class WhenFramed : public QObject {
  Q_OBJECT

 public:
  // window owns the watcher, which ends itself after the step.
  WhenFramed(QWidget& window, std::function<void(const QMargins& frame)> step);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch();

  QWidget& window_;
  std::function<void(const QMargins&)> step_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_WINDOW_FRAME_H_
