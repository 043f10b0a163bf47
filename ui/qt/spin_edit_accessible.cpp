/*
 * Presents the number field to assistive tools through three Qt interfaces: value, text and
 * editable text. The object holds no copy of the text or number; each call reads or changes the
 * live widget through Edit(). The editing calls all end in replaceText(), which writes by
 * SetText() and so is not held to the characters that can be typed. Offsets are those of QString,
 * with the end offset exclusive.
 */
#include "ui/qt/spin_edit_accessible.h"

#include <QFontMetrics>
#include <QObject>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "ui/qt/spin_edit.h"

namespace tallyfix {
namespace {

QAccessibleInterface* MakeSpinEditAccessible(const QString& class_name, QObject* object) {
  // The exact class name is compared because Qt also asks with the names of the base classes,
  // QLineEdit among them.
  if (class_name != QLatin1String(TSpinEdit::staticMetaObject.className())) return nullptr;
  auto* edit = qobject_cast<TSpinEdit*>(object);
  return edit == nullptr ? nullptr : new SpinEditAccessible(edit);
}

}  // namespace

SpinEditAccessible::SpinEditAccessible(TSpinEdit* edit)
    : QAccessibleWidget(edit, QAccessible::SpinBox) {}

// Each base sits at its own address inside the object, and the caller casts the void pointer
// straight back to the interface it asked for. The pointer must therefore be converted to that
// very base first; returning plain this would give a wrong address.
void* SpinEditAccessible::interface_cast(QAccessible::InterfaceType type) {
  switch (type) {
    case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
      return static_cast<QAccessibleEditableTextInterface*>(this);
    default: return QAccessibleWidget::interface_cast(type);
  }
}

QString SpinEditAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Edit()->Text();
  return QAccessibleWidget::text(t);
}

QVariant SpinEditAccessible::currentValue() const { return Edit()->Value(); }

void SpinEditAccessible::setCurrentValue(const QVariant& value) {
  bool ok = false;
  const int number = value.toInt(&ok);
  // A value that does not convert leaves the field as it is. Others are rewritten in plain
  // decimal, so the string "007" becomes "7".
  if (ok) Edit()->SetText(QString::number(number));
}

QVariant SpinEditAccessible::maximumValue() const {
  return std::numeric_limits<std::int32_t>::max();
}

QVariant SpinEditAccessible::minimumValue() const {
  return std::numeric_limits<std::int32_t>::min();
}

QVariant SpinEditAccessible::minimumStepSize() const { return 1; }

void SpinEditAccessible::selection(int selection_index, int* start_offset, int* end_offset) const {
  *start_offset = 0;
  *end_offset = 0;
  // The field has at most one selection, index 0; any other index, or no selection, reports the
  // empty range 0 to 0.
  if (selection_index != 0 || !Edit()->hasSelectedText()) return;
  *start_offset = Edit()->selectionStart();
  *end_offset = Edit()->selectionEnd();
}

int SpinEditAccessible::selectionCount() const { return Edit()->hasSelectedText() ? 1 : 0; }

void SpinEditAccessible::addSelection(int start_offset, int end_offset) {
  // With room for a single selection, adding one replaces the current one.
  setSelection(0, start_offset, end_offset);
}

void SpinEditAccessible::removeSelection(int selection_index) {
  if (selection_index == 0) Edit()->deselect();
}

void SpinEditAccessible::setSelection(int selection_index, int start_offset, int end_offset) {
  // QLineEdit takes a start and a length: offsets 2 and 5 become start 2, length 3. Reversed
  // offsets give a negative length, which selects backward from the start.
  if (selection_index == 0) Edit()->setSelection(start_offset, end_offset - start_offset);
}

int SpinEditAccessible::cursorPosition() const { return Edit()->cursorPosition(); }

void SpinEditAccessible::setCursorPosition(int position) { Edit()->setCursorPosition(position); }

QString SpinEditAccessible::text(int start_offset, int end_offset) const {
  // A negative or reversed range gives an empty string; an end past the text is cut off by mid().
  if (start_offset < 0 || end_offset < start_offset) return {};
  return Edit()->Text().mid(start_offset, end_offset - start_offset);
}

int SpinEditAccessible::characterCount() const { return static_cast<int>(Edit()->Text().size()); }

// Measured from the cursor, where the field shows it after any scrolling.
QRect SpinEditAccessible::characterRect(int offset) const {
  const QString shown = Edit()->Text();
  if (offset < 0 || offset >= shown.size()) return {};
  const QFontMetrics metrics(Edit()->font());
  const QRect cursor = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // The difference of the two text widths is the distance from the cursor. With the cursor at x 40
  // before offset 4 and digits 6 wide, offset 1 lies at 40 + 6 - 24 = 22.
  const int left = cursor.x() + metrics.horizontalAdvance(shown.left(offset)) -
                   metrics.horizontalAdvance(shown.left(Edit()->cursorPosition()));
  const QRect local(left, cursor.y(), metrics.horizontalAdvance(shown.at(offset)), cursor.height());
  return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
}

int SpinEditAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = Edit()->mapFromGlobal(point);
  if (!Edit()->rect().contains(local)) return -1;
  // A position between characters, so to the right of the text it equals characterCount().
  return Edit()->cursorPositionAt(local);
}

void SpinEditAccessible::scrollToSubstring(int start_index, int end_index) {
  // The field scrolls to keep its cursor in view, so the start is set last: that is where the
  // cursor rests and the part sure to be seen. The user's cursor is moved by this.
  Edit()->setCursorPosition(end_index);
  Edit()->setCursorPosition(start_index);
}

QString SpinEditAccessible::attributes(int, int* start_offset, int* end_offset) const {
  *start_offset = 0;
  *end_offset = characterCount();
  return {};
}

void SpinEditAccessible::deleteText(int start_offset, int end_offset) {
  replaceText(start_offset, end_offset, {});
}

void SpinEditAccessible::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void SpinEditAccessible::replaceText(int start_offset, int end_offset, const QString& text) {
  const QString old_text = Edit()->Text();
  const auto count = static_cast<int>(old_text.size());
  start_offset = std::clamp(start_offset, 0, count);
  // The start is clamped first because it is the lower bound here; a reversed range thus becomes
  // an empty one at start_offset. Replacing 1 to 9 of "123" with "5" clamps the end to 3 and gives
  // "15".
  end_offset = std::clamp(end_offset, start_offset, count);
  Edit()->SetText(QString(old_text).replace(start_offset, end_offset - start_offset, text));
  // Must follow SetText(), which leaves the cursor at the end; this puts it just after the new
  // text, at 2 in that example.
  Edit()->setCursorPosition(start_offset + static_cast<int>(text.size()));
}

TSpinEdit* SpinEditAccessible::Edit() const { return static_cast<TSpinEdit*>(widget()); }

void InstallSpinEditAccessible() {
  [[maybe_unused]] static const bool kInstalled = [] {
    QAccessible::installFactory(&MakeSpinEditAccessible);
    return true;
  }();
}

}  // namespace tallyfix
