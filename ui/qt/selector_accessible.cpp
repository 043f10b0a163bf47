#include "ui/qt/selector_accessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace tallyfix {
namespace {

QAccessibleInterface* MakeSelectorAccessible(const QString&, QObject* object) {
  auto* combo_box = qobject_cast<QComboBox*>(object);
  if (combo_box == nullptr || combo_box->isEditable() || combo_box->accessibleName().isEmpty()) {
    return nullptr;
  }
  return new SelectorAccessible(combo_box);
}

}  // namespace

SelectorAccessible::SelectorAccessible(QComboBox* combo_box)
    : QAccessibleWidget(combo_box, QAccessible::ComboBox) {}

QString SelectorAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return ComboBox()->currentText();
  return QAccessibleWidget::text(t);
}

int SelectorAccessible::childCount() const { return 1; }

QAccessibleInterface* SelectorAccessible::child(int index) const {
  return index == 0 ? QAccessible::queryAccessibleInterface(ComboBox()->view()) : nullptr;
}

int SelectorAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return child != nullptr && child->object() == ComboBox()->view() ? 0 : -1;
}

QAccessible::State SelectorAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.expandable = true;
  state.expanded = ComboBox()->view()->isVisible();
  state.collapsed = !state.expanded;
  return state;
}

QStringList SelectorAccessible::actionNames() const { return {showMenuAction(), pressAction()}; }

void SelectorAccessible::doAction(const QString& action_name) {
  if (!actionNames().contains(action_name)) return;
  if (ComboBox()->view()->isVisible()) {
    ComboBox()->hidePopup();
  } else {
    ComboBox()->showPopup();
  }
}

QComboBox* SelectorAccessible::ComboBox() const { return static_cast<QComboBox*>(widget()); }

void InstallSelectorAccessible() {
  [[maybe_unused]] static const bool kInstalled = [] {
    QAccessible::installFactory(&MakeSelectorAccessible);
    return true;
  }();
}

}  // namespace tallyfix
