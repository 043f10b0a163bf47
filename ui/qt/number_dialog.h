// TDalog1: the modal dialog that asks how much to add.
#ifndef TALLYFIX_UI_QT_NUMBER_DIALOG_H_
#define TALLYFIX_UI_QT_NUMBER_DIALOG_H_

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <optional>

#include "ui/qt/spin_edit.h"

class QScreen;

namespace tallyfix {

// No default or cancel button: Enter and Escape never dismiss it; "OK" and
// the close box do. It keeps its text, place and focus between showings.
class TDalog1 : public QDialog {
  Q_OBJECT

 public:
  explicit TDalog1(QWidget* parent = nullptr);

  // Shows the dialog modally, in a nested event loop, until "OK" or the close
  // box dismisses it.
  int ShowModal();
  void Button1Click();

  QLabel* Label1;
  QPushButton* Button1;
  TSpinEdit* NumEdit;

  void done(int result) override;
  void setVisible(bool visible) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Where the dialog was and what the field's cursor and selection were when
  // it was last dismissed.
  struct Dismissal {
    QPoint position;
    QRect screen;
    int cursor;
    int selection_start;
    int selection_length;
  };

  // The screen of the window the dialog is shown for.
  QScreen* OwnerScreen() const;
  void Place();

  // None before the first showing ends.
  std::optional<Dismissal> last_dismissal_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_NUMBER_DIALOG_H_
