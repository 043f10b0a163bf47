#include "ui/qt/spin_edit_accessible.h"

#include <QObject>
#include <cstdint>
#include <limits>

#include "ui/qt/spin_edit.h"

namespace tallyfix {
namespace {

QAccessibleInterface* MakeSpinEditAccessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TSpinEdit::staticMetaObject.className())) return nullptr;
  auto* edit = qobject_cast<TSpinEdit*>(object);
  return edit == nullptr ? nullptr : new SpinEditAccessible(edit);
}

}  // namespace

SpinEditAccessible::SpinEditAccessible(TSpinEdit* edit)
    : QAccessibleWidget(edit, QAccessible::SpinBox) {}

void* SpinEditAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString SpinEditAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Edit()->Text();
  return QAccessibleWidget::text(t);
}

QVariant SpinEditAccessible::currentValue() const { return Edit()->Value(); }

void SpinEditAccessible::setCurrentValue(const QVariant& value) {
  bool ok = false;
  const int number = value.toInt(&ok);
  if (ok) Edit()->SetText(QString::number(number));
}

QVariant SpinEditAccessible::maximumValue() const {
  return std::numeric_limits<std::int32_t>::max();
}

QVariant SpinEditAccessible::minimumValue() const {
  return std::numeric_limits<std::int32_t>::min();
}

QVariant SpinEditAccessible::minimumStepSize() const { return 1; }

TSpinEdit* SpinEditAccessible::Edit() const { return static_cast<TSpinEdit*>(widget()); }

void InstallSpinEditAccessible() {
  [[maybe_unused]] static const bool kInstalled = [] {
    QAccessible::installFactory(&MakeSpinEditAccessible);
    return true;
  }();
}

}  // namespace tallyfix
