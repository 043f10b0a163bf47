// SpinEditAccessible: how assistive tools see the number field: a spin box
// whose value is the field's number and whose text is what was typed.
#ifndef TALLYFIX_UI_QT_SPIN_EDIT_ACCESSIBLE_H_
#define TALLYFIX_UI_QT_SPIN_EDIT_ACCESSIBLE_H_

#include <QAccessibleWidget>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

namespace tallyfix {

class TSpinEdit;

// As a spin box with an edit inside: the value, and the whole text as typed
// ("--1", "abc") to read and to edit.
class SpinEditAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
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

  // QAccessibleTextInterface: offsets count UTF-16 units of the text.
  void selection(int selection_index, int* start_offset, int* end_offset) const override;
  int selectionCount() const override;
  void addSelection(int start_offset, int end_offset) override;
  void removeSelection(int selection_index) override;
  void setSelection(int selection_index, int start_offset, int end_offset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int start_offset, int end_offset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start_index, int end_index) override;
  QString attributes(int offset, int* start_offset, int* end_offset) const override;

  // QAccessibleEditableTextInterface: edits as a paste does, any text.
  void deleteText(int start_offset, int end_offset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int start_offset, int end_offset, const QString& text) override;

 private:
  TSpinEdit* Edit() const;
};

// Makes Qt's accessibility use SpinEditAccessible for every TSpinEdit;
// installing it again does nothing.
void InstallSpinEditAccessible();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SPIN_EDIT_ACCESSIBLE_H_
