// TSpinEdit: a text field with up and down spin buttons inside its right end.
#ifndef TALLYFIX_UI_QT_SPIN_EDIT_H_
#define TALLYFIX_UI_QT_SPIN_EDIT_H_

#include <QLineEdit>
#include <QString>
#include <cstdint>

#include "ui/qt/spin_button.h"

namespace tallyfix {

// Unbounded: any 32-bit value can be reached. The text itself is free (paste
// can put anything in it); typing is limited to signs, digits and the decimal
// separator.
class TSpinEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  QString Text() const;
  void SetText(const QString& text);
  // The text's value; text that is no integer counts as 0.
  std::int32_t Value() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Hands the buttons to tests.
  friend class TSpinEditPeer;

  // Adds delta to the text's value (0 when the text is no integer), stopping
  // at the 32-bit limits, and writes it back in decimal.
  void StepBy(std::int32_t delta);

  SpinButton* up_button_;
  SpinButton* down_button_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SPIN_EDIT_H_
