/*
 * Runs a number field that can be typed in or stepped. Keys pass through a filter before QLineEdit
 * sees them, while the arrow keys and both buttons meet in StepBy(), which rewrites the whole
 * text. The text is the only store of the value: Value() and StepBy() parse it afresh on each
 * call, so nothing has to be kept in step with it. Paste and SetText() do not pass the key filter.
 */
#include "ui/qt/spin_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "ui/core/designed_sizes.h"
#include "ui/core/spin_value.h"
#include "ui/qt/spin_edit_accessible.h"
#include "ui/qt/window_font.h"

namespace tallyfix {
namespace {

// Backspace, Delete and Escape arrive as control characters and must pass for editing to work.
bool IsTypable(QChar c) {
  if (c == u'\r') return false;
  return c.category() == QChar::Other_Control || c == u'+' || c == u'-' ||
         (c >= u'0' && c <= u'9');
}

// Whether a key's text may go into the field: signs, digits, the locale's
// decimal separator and control characters except Enter.
bool IsTypable(const QString& typed) {
  if (typed == QLocale().decimalPoint()) return true;
  // Keys without text, such as Home or Left, give an empty string, for which all_of is true, so
  // they pass.
  return std::all_of(typed.begin(), typed.end(), [](QChar c) { return IsTypable(c); });
}

// Ctrl and Alt combinations are commands, not typing; both together are AltGr
// on some systems and type a character.
bool IsCommandKey(Qt::KeyboardModifiers modifiers) {
  const bool control = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
  const bool alt = modifiers & Qt::AltModifier;
  // Ctrl+V gives true and skips the filter; Ctrl and Alt together give false, so the character
  // they type is still checked.
  return control != alt;
}

}  // namespace

// The buttons are children of the field, so Qt deletes them with it and the captured this stays
// valid for their callbacks. Focus is taken with the mouse reason so that focusInEvent() does not
// select the text.
TSpinEdit::TSpinEdit(QWidget* parent)
    : QLineEdit(parent),
      up_button_(new SpinButton(
          Qt::UpArrow, [this] { setFocus(Qt::MouseFocusReason); }, [this] { StepBy(1); },
          this)),
      down_button_(new SpinButton(
          Qt::DownArrow, [this] { setFocus(Qt::MouseFocusReason); }, [this] { StepBy(-1); },
          this)) {
  // Typing goes through the character filter; an input method would bypass it.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Keeps the text from running under the buttons; the width must match the one resizeEvent()
  // gives them.
  setTextMargins(0, 0, Scaled(kSpinButtonWidth), 0);
  InstallSpinEditAccessible();
  up_button_->setAccessibleName(QStringLiteral("1 増やす"));
  down_button_->setAccessibleName(QStringLiteral("1 減らす"));
}

QString TSpinEdit::Text() const { return text(); }

void TSpinEdit::SetText(const QString& text) { setText(text); }

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 opens the context menu as the Menu key does, at the cursor.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    const QPoint at = inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at), event->modifiers());
    // sendEvent() delivers before it returns, which the event on the stack depends on.
    QApplication::sendEvent(this, &menu);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Up:
      StepBy(1);
      return;
    case Qt::Key_Down:
      StepBy(-1);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The event stays accepted, so Enter does not travel on to the parent widget.
      QApplication::beep();
      return;
    default:
      break;
  }
  if (!IsCommandKey(event->modifiers()) && !IsTypable(event->text())) {
    QApplication::beep();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TSpinEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    selectAll();
  }
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  QStyleOptionFrame option;
  initStyleOption(&option);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  const int button_width = Scaled(kSpinButtonWidth);
  const int left = width() - frame - button_width;
  const int inner_height = height() - 2 * frame;
  up_button_->setGeometry(left, frame, button_width, inner_height / 2);
  // The lower button takes the odd pixel: an inner height of 19 gives 9 above and 10 below,
  // leaving no gap.
  down_button_->setGeometry(left, frame + inner_height / 2, button_width,
                            inner_height - inner_height / 2);
}

std::int32_t TSpinEdit::Value() const { return SpinValue(text().toStdString()); }

void TSpinEdit::StepBy(std::int32_t delta) {
  // setText() also puts the cursor at the end and clears the selection and the undo history.
  setText(QString::fromStdString(SteppedText(text().toStdString(), delta)));
}

}  // namespace tallyfix
