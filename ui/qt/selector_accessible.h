// SelectorAccessible: how assistive tools see a named drop-down selector: its
// own name, and its current item as its value and its text.
#ifndef TALLYFIX_UI_QT_SELECTOR_ACCESSIBLE_H_
#define TALLYFIX_UI_QT_SELECTOR_ACCESSIBLE_H_

#include <QAccessibleWidget>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QComboBox;

namespace tallyfix {

// Qt's own interface names a selector on Linux by its current item, so its
// accessible name never reaches a screen reader. The current item is read as
// the selector's text, as of a read-only field, and its row in the drop-down
// list is the selected one.
class SelectorAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit SelectorAccessible(QComboBox* combo_box);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text t) const override;
  // The drop-down list is its one child.
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessible::State state() const override;
  // Opens or closes the drop-down list.
  QStringList actionNames() const override;
  void doAction(const QString& action_name) override;

  // QAccessibleTextInterface over the current item; nothing to select or
  // edit, the cursor at its start.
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

 private:
  QComboBox* ComboBox() const;
  // Where the current item is drawn, in the selector's coordinates.
  QRect ItemRect() const;
};

// The selector whose drop-down list view is, if any.
const QComboBox* SelectorOfList(const QAbstractItemView& view);

// Makes Qt's accessibility use SelectorAccessible for every selector that has
// an accessible name; installing it again does nothing.
void InstallSelectorAccessible();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SELECTOR_ACCESSIBLE_H_
