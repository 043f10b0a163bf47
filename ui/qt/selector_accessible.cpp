/*
 * Presents a named, non-editable combo box to assistive tools as an expandable control whose text
 * can be read but not changed. The factory returns null for other objects, which leaves them to
 * Qt's remaining factories. Queries read the combo box afresh, so no copy of the current item has
 * to be kept in step. Character positions come from font widths laid out from the left of the
 * style's edit field, both from offset to rectangle and from point to offset.
 */
#include "ui/qt/selector_accessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "ui/qt/list_accessible.h"

namespace tallyfix {
namespace {

QAccessibleInterface* MakeSelectorAccessible(const QString&, QObject* object) {
  auto* combo_box = qobject_cast<QComboBox*>(object);
  // The name is tested when the interface is made, and Qt caches that interface, so a name set
  // later has no effect on the choice.
  if (combo_box == nullptr || combo_box->isEditable() || combo_box->accessibleName().isEmpty()) {
    return nullptr;
  }
  return new SelectorAccessible(combo_box);
}

}  // namespace

SelectorAccessible::SelectorAccessible(QComboBox* combo_box)
    : QAccessibleWidget(combo_box, QAccessible::ComboBox) {}

void* SelectorAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast moves the pointer to the second base class; a void pointer to the whole object would
  // not point at the text interface.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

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

// Both actions toggle: whether the list is showing now, not which action was asked for, decides if
// it opens or closes.
void SelectorAccessible::doAction(const QString& action_name) {
  if (!actionNames().contains(action_name)) return;
  if (ComboBox()->view()->isVisible()) {
    ComboBox()->hidePopup();
  } else {
    ComboBox()->showPopup();
  }
}

void SelectorAccessible::selection(int, int* start_offset, int* end_offset) const {
  *start_offset = 0;
  *end_offset = 0;
}

int SelectorAccessible::selectionCount() const { return 0; }

void SelectorAccessible::addSelection(int, int) {}

void SelectorAccessible::removeSelection(int) {}

void SelectorAccessible::setSelection(int, int, int) {}

int SelectorAccessible::cursorPosition() const { return 0; }

void SelectorAccessible::setCursorPosition(int) {}

QString SelectorAccessible::text(int start_offset, int end_offset) const {
  if (start_offset < 0 || end_offset < start_offset) return {};
  // An end past the text is cut off: for a 4-character item, offsets 2 to 9 give the last 2
  // characters.
  return ComboBox()->currentText().mid(start_offset, end_offset - start_offset);
}

int SelectorAccessible::characterCount() const {
  return static_cast<int>(ComboBox()->currentText().size());
}

QRect SelectorAccessible::characterRect(int offset) const {
  const QString shown = ComboBox()->currentText();
  if (offset < 0 || offset >= shown.size()) return {};
  const QFontMetrics metrics(ComboBox()->font());
  const QRect item = ItemRect();
  // With the edit field at x 4 and characters 10 pixels wide, offset 2 gives a rectangle at x 24,
  // 10 wide, before the mapping to the screen.
  const QRect local(item.x() + metrics.horizontalAdvance(shown.left(offset)), item.y(),
                    metrics.horizontalAdvance(shown.at(offset)), item.height());
  return QRect(ComboBox()->mapToGlobal(local.topLeft()), local.size());
}

int SelectorAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = ComboBox()->mapFromGlobal(point);
  if (!ItemRect().contains(local)) return -1;
  const QString shown = ComboBox()->currentText();
  const QFontMetrics metrics(ComboBox()->font());
  // Finds the first character whose right edge lies beyond the point. With the field at x 4 and
  // characters 10 wide, x 24 is compared with 14, 24 and 34 and gives offset 2. A point after the
  // last character gives -1.
  for (int offset = 0; offset < shown.size(); ++offset) {
    if (local.x() < ItemRect().x() + metrics.horizontalAdvance(shown.left(offset + 1))) {
      return offset;
    }
  }
  return -1;
}

void SelectorAccessible::scrollToSubstring(int, int) {}

QString SelectorAccessible::attributes(int, int* start_offset, int* end_offset) const {
  *start_offset = 0;
  *end_offset = characterCount();
  return {};
}

QComboBox* SelectorAccessible::ComboBox() const { return static_cast<QComboBox*>(widget()); }

QRect SelectorAccessible::ItemRect() const {
  QStyleOptionComboBox option;
  option.initFrom(ComboBox());
  option.editable = false;
  return ComboBox()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                             QStyle::SC_ComboBoxEditField, ComboBox());
}

// The list sits inside the popup's container, so the search climbs the parents. The nearest
// selector decides: a view within it that is not its drop-down list gives null.
const QComboBox* SelectorOfList(const QAbstractItemView& view) {
  for (const QObject* above = view.parent(); above != nullptr; above = above->parent()) {
    if (const auto* combo_box = qobject_cast<const QComboBox*>(above)) {
      return combo_box->view() == &view ? combo_box : nullptr;
    }
  }
  return nullptr;
}

void InstallSelectorAccessible() {
  [[maybe_unused]] static const bool kInstalled = [] {
    InstallListAccessible();
    // Qt asks the factory installed last first, so this one is tried ahead of those already
    // installed.
    QAccessible::installFactory(&MakeSelectorAccessible);
    return true;
  }();
}

}  // namespace tallyfix
