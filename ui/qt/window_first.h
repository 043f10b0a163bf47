// Window first: the controls of a window do their first, possibly long,
// readings once the window is on screen, not while it is being shown.
#ifndef TALLYFIX_UI_QT_WINDOW_FIRST_H_
#define TALLYFIX_UI_QT_WINDOW_FIRST_H_

#include <QObject>
#include <functional>
#include <vector>

class QEvent;
class QWidget;

namespace tallyfix {

// Holds back the first steps of a window's controls until the window's first
// showing has been painted, then runs them in the order they came, inside
// the handling of that first exposure, so before any later input.
class WindowFirst : public QObject {
  Q_OBJECT

 public:
  // Runs all the held steps, once.
  using Around = std::function<void(const std::function<void()>& steps)>;

  // Holds from now on; window owns the hold. around, when given, runs the
  // held steps, so that they may share what it sets up.
  explicit WindowFirst(QWidget& window, Around around = {});

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend void RunWhenOnScreen(QWidget& control, std::function<void()> step);

  void Release();

  QWidget& window_;
  Around around_;
  std::vector<std::function<void()>> steps_;
  bool holding_ = true;
};

// Runs step now, or, while the window of control is held by a WindowFirst,
// once that window is on screen.
void RunWhenOnScreen(QWidget& control, std::function<void()> step);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_WINDOW_FIRST_H_
