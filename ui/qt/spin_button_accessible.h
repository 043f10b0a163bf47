// SpinButtonAccessible: how assistive tools see a spin button: a named push
// button that increments or decrements the field.
#ifndef TALLYFIX_UI_QT_SPIN_BUTTON_ACCESSIBLE_H_
#define TALLYFIX_UI_QT_SPIN_BUTTON_ACCESSIBLE_H_

#include <QAccessibleWidget>
#include <QString>
#include <QStringList>

namespace tallyfix {

class SpinButton;

class SpinButtonAccessible : public QAccessibleWidget {
 public:
  explicit SpinButtonAccessible(SpinButton* button);

  // Press, and increase for the upper button or decrease for the lower one;
  // each steps the field once.
  QStringList actionNames() const override;
  void doAction(const QString& action_name) override;

 private:
  SpinButton* Button() const;
};

// Makes Qt's accessibility use SpinButtonAccessible for every SpinButton;
// installing it again does nothing.
void InstallSpinButtonAccessible();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SPIN_BUTTON_ACCESSIBLE_H_
