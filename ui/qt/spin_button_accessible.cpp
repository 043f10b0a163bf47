/*
 * Lets assistive tools find and press a spin button: the installed factory wraps the widget, and
 * an accepted action runs the button's own step callback.
 */
#include "ui/qt/spin_button_accessible.h"

#include <QObject>

#include "ui/qt/spin_button.h"

namespace tallyfix {
namespace {

QAccessibleInterface* MakeSpinButtonAccessible(const QString& class_name, QObject* object) {
  // Qt asks once for each class name up the object's inheritance chain; a null answer lets it go
  // on to other factories.
  if (class_name != QLatin1String(SpinButton::staticMetaObject.className())) return nullptr;
  auto* button = qobject_cast<SpinButton*>(object);
  return button == nullptr ? nullptr : new SpinButtonAccessible(button);
}

}  // namespace

SpinButtonAccessible::SpinButtonAccessible(SpinButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

QStringList SpinButtonAccessible::actionNames() const {
  return {pressAction(), Button()->Arrow() == Qt::UpArrow ? increaseAction() : decreaseAction()};
}

void SpinButtonAccessible::doAction(const QString& action_name) {
  // Press and the one direction name do the same step; a name not offered, such as decrease on the
  // upper button, is ignored.
  if (actionNames().contains(action_name)) Button()->Step();
}

SpinButton* SpinButtonAccessible::Button() const { return static_cast<SpinButton*>(widget()); }

void InstallSpinButtonAccessible() {
  [[maybe_unused]] static const bool kInstalled = [] {
    QAccessible::installFactory(&MakeSpinButtonAccessible);
    return true;
  }();
}

}  // namespace tallyfix
