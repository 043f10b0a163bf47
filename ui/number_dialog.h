// TDalog1: the modal dialog that asks how much to add.
#ifndef TALLYFIX_UI_NUMBER_DIALOG_H_
#define TALLYFIX_UI_NUMBER_DIALOG_H_

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "ui/spin_edit.h"

namespace tallyfix {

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
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_NUMBER_DIALOG_H_
