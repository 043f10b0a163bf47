// TDalog1: the modal dialog that asks how much to add.
#ifndef TALLYFIX_UI_NUMBER_DIALOG_H_
#define TALLYFIX_UI_NUMBER_DIALOG_H_

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <optional>

#include "ui/spin_edit.h"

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
  struct FieldState {
    int cursor;
    int selection_start;
    int selection_length;
  };

  // The screen of the window the dialog is shown for.
  QScreen* OwnerScreen() const;
  void Place();

  bool shown_before_ = false;
  QPoint last_position_;
  QRect last_screen_;
  // The field's cursor and selection when the dialog was last dismissed.
  std::optional<FieldState> kept_field_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_NUMBER_DIALOG_H_
