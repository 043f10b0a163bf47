// SelectorAccessible: how assistive tools see a named drop-down selector: its
// own name, and its current item as its value.
#ifndef TALLYFIX_UI_QT_SELECTOR_ACCESSIBLE_H_
#define TALLYFIX_UI_QT_SELECTOR_ACCESSIBLE_H_

#include <QAccessibleWidget>
#include <QString>
#include <QStringList>

class QComboBox;

namespace tallyfix {

// Qt's own interface names a selector on Linux by its current item, so its
// accessible name never reaches a screen reader.
class SelectorAccessible : public QAccessibleWidget {
 public:
  explicit SelectorAccessible(QComboBox* combo_box);

  QString text(QAccessible::Text t) const override;
  // The drop-down list is its one child.
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessible::State state() const override;
  // Opens or closes the drop-down list.
  QStringList actionNames() const override;
  void doAction(const QString& action_name) override;

 private:
  QComboBox* ComboBox() const;
};

// Makes Qt's accessibility use SelectorAccessible for every selector that has
// an accessible name; installing it again does nothing.
void InstallSelectorAccessible();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SELECTOR_ACCESSIBLE_H_
