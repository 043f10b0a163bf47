/*
 * Draws an arrow button and turns a held left mouse button into repeated steps. A press runs
 * on_press_ and starts the timer; each timeout steps if the button is still sunken, and a release
 * inside steps once more, so a quick click gives one step. During a hold sunken_ follows the
 * pointer, so dragging out pauses the steps and dragging back resumes them.
 */
#include "ui/qt/spin_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <utility>

#include "ui/qt/spin_button_accessible.h"

namespace tallyfix {

SpinButton::SpinButton(Qt::ArrowType arrow, std::function<void()> on_press,
                       std::function<void()> on_step, QWidget* parent)
    : QWidget(parent),
      arrow_(arrow),
      on_press_(std::move(on_press)),
      on_step_(std::move(on_step)) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  InstallSpinButtonAccessible();
  SetRepeatTimer(MakeEventLoopTimer());
}

void SpinButton::SetRepeatTimer(std::unique_ptr<RepeatTimer> timer) {
  if (timer_) timer_->Stop();
  timer_ = std::move(timer);
  // The timer is used without a check here and in the mouse handlers, so it must not be null.
  timer_->SetOnTimeout([this] { Repeat(); });
}

void SpinButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.state |= sunken_ ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
  const int inset = height() / 5;
  option.rect = rect().adjusted(inset, inset, -inset, -inset);
  if (sunken_) option.rect.translate(1, 1);
  style()->drawPrimitive(
      arrow_ == Qt::UpArrow ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
      &option, &painter, this);
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  held_ = true;
  SetSunken(true);
  on_press_();
  timer_->Start(kFirstRepeatMs);
}

void SpinButton::mouseMoveEvent(QMouseEvent* event) {
  if (held_) SetSunken(rect().contains(event->position().toPoint()));
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !held_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  // Ending the hold first means no timeout can follow, even if the step runs an event loop.
  EndHold();
  if (rect().contains(event->position().toPoint())) on_step_();
}

// A button hidden while pressed may get no release, and its timer would go on stepping.
void SpinButton::hideEvent(QHideEvent*) { EndHold(); }

void SpinButton::Repeat() {
  // Restarted before the step, so that a step which ends the hold also stops this new run.
  timer_->Start(kRepeatMs);
  if (sunken_) on_step_();
}

void SpinButton::EndHold() {
  held_ = false;
  timer_->Stop();
  SetSunken(false);
}

void SpinButton::SetSunken(bool sunken) {
  if (sunken == sunken_) return;
  sunken_ = sunken;
  update();
}

}  // namespace tallyfix
