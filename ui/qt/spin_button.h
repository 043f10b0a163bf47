// SpinButton: one of the two arrow buttons inside a TSpinEdit.
#ifndef TALLYFIX_UI_QT_SPIN_BUTTON_H_
#define TALLYFIX_UI_QT_SPIN_BUTTON_H_

#include <QWidget>
#include <functional>
#include <memory>

#include "ui/qt/repeat_timer.h"

namespace tallyfix {

// Steps once when the left button is released over it. Held down, it steps
// after kFirstRepeatMs and then every kRepeatMs, but only while the pointer is
// over it.
class SpinButton : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFirstRepeatMs = 400;
  static constexpr int kRepeatMs = 100;

  SpinButton(Qt::ArrowType arrow, std::function<void()> on_press, std::function<void()> on_step,
             QWidget* parent);

  void SetRepeatTimer(std::unique_ptr<RepeatTimer> timer);

  Qt::ArrowType Arrow() const { return arrow_; }
  // One step, as a click gives; assistive tools press the button this way.
  void Step() { on_step_(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Repeat();
  void EndHold();
  void SetSunken(bool sunken);

  Qt::ArrowType arrow_;
  std::function<void()> on_press_;
  std::function<void()> on_step_;
  std::unique_ptr<RepeatTimer> timer_;
  bool held_ = false;
  // Held with the pointer over the button.
  bool sunken_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SPIN_BUTTON_H_
