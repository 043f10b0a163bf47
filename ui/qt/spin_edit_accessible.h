// SpinEditAccessible: how assistive tools see the number field: a spin box
// whose value is the field's number.
#ifndef TALLYFIX_UI_QT_SPIN_EDIT_ACCESSIBLE_H_
#define TALLYFIX_UI_QT_SPIN_EDIT_ACCESSIBLE_H_

#include <QAccessibleWidget>
#include <QString>
#include <QVariant>

namespace tallyfix {

class TSpinEdit;

class SpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpinEditAccessible(TSpinEdit* edit);

  void* interface_cast(QAccessible::InterfaceType type) override;
  // The value is the text as typed, which need not be a number.
  QString text(QAccessible::Text t) const override;

  // The number the text stands for; a text that is no integer counts as 0,
  // as the spin buttons count it.
  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

 private:
  TSpinEdit* Edit() const;
};

// Makes Qt's accessibility use SpinEditAccessible for every TSpinEdit;
// installing it again does nothing.
void InstallSpinEditAccessible();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SPIN_EDIT_ACCESSIBLE_H_
