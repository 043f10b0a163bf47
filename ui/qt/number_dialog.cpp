#include "ui/qt/number_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "ui/qt/dialog_placement.h"
#include "ui/qt/window_font.h"
#include "ui/qt/window_frame.h"

namespace tallyfix {

TDalog1::TDalog1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Label1(new QLabel(QStringLiteral("いくつ足しますか？"), this)),
      Button1(new QPushButton(QStringLiteral("OK"), this)),
      NumEdit(new TSpinEdit(this)) {
  setWindowTitle(QStringLiteral("数値入力ダイアログ"));
  setFont(WindowFont());
  setFixedSize(Scaled(240), Scaled(99));
  // Only the main window's closing ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);

  Label1->setGeometry(ScaledRect(16, 8, 97, 12));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Screen readers name the field by its label.
  Label1->setBuddy(NumEdit);
  NumEdit->setGeometry(ScaledRect(56, 32, 129, 21));
  NumEdit->SetText(QStringLiteral("0"));
  Button1->setGeometry(ScaledRect(88, 64, 65, 25));
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &TDalog1::Button1Click);
  setTabOrder(NumEdit, Button1);
}

int TDalog1::ShowModal() {
  Place();
  if (!last_dismissal_) {
    NumEdit->selectAll();
    NumEdit->setFocus();
  }
  return exec();
}

void TDalog1::Button1Click() { close(); }

void TDalog1::done(int result) {
  last_dismissal_ = Dismissal{pos(), screen()->geometry(), NumEdit->cursorPosition(),
                              NumEdit->selectionStart(), NumEdit->selectionLength()};
  QDialog::done(result);
}

void TDalog1::setVisible(bool visible) {
  QDialog::setVisible(visible);
  // Showing and hiding pass focus events to the field that select or drop
  // its text; it gets back what it had when the dialog was dismissed.
  if (visible && last_dismissal_) {
    const Dismissal& kept = *last_dismissal_;
    if (kept.selection_length == 0) {
      NumEdit->setCursorPosition(kept.cursor);
    } else if (kept.cursor == kept.selection_start) {
      NumEdit->setSelection(kept.selection_start + kept.selection_length, -kept.selection_length);
    } else {
      NumEdit->setSelection(kept.selection_start, kept.selection_length);
    }
  }
}

void TDalog1::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Not a default button, but a focused button still takes Enter.
      if (focusWidget() == Button1) Button1->click();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

QScreen* TDalog1::OwnerScreen() const {
  const QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  if (owner != nullptr && owner != this) return owner->screen();
  return QGuiApplication::primaryScreen();
}

void TDalog1::Place() {
  create();
  const QMargins frame = windowHandle()->frameMargins();
  const QRect screen = OwnerScreen()->geometry();
  const QRect available = OwnerScreen()->availableGeometry();
  if (last_dismissal_) {
    if (screen == last_dismissal_->screen) {
      move(last_dismissal_->position);
      return;
    }
    const QSize outer = size().grownBy(frame);
    move(KeptInside(available, QRect(CarriedOnto(last_dismissal_->position, last_dismissal_->screen,
                                                 screen, outer),
                                     outer)));
    return;
  }
  const auto centred = [screen, available](const QSize& outer) {
    return KeptInside(available, QRect(CentredOn(screen, outer), outer));
  };
  move(centred(size().grownBy(frame)));
  // Before its first showing no window manager has framed the dialog yet;
  // once it has, the dialog is centred again by its outer size, unless that
  // showing is over already.
  if (frame.isNull()) {
    new WhenFramed(*this, [this, centred](const QMargins& framed) {
      if (!last_dismissal_) windowHandle()->setFramePosition(centred(size().grownBy(framed)));
    });
  }
}

}  // namespace tallyfix
