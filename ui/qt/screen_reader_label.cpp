#include "ui/qt/screen_reader_label.h"

#include <QAccessible>

#include "ui/qt/selector_accessible.h"

namespace tallyfix {

void LabelForScreenReaders(QWidget* control, const QString& name) {
  InstallSelectorAccessible();
  control->setAccessibleName(name);
  // A selector that got items has had Qt's own interface made already; the
  // next query makes the named one. Nothing has seen the old one yet: the
  // window is not shown.
  QAccessible::deleteAccessibleInterface(
      QAccessible::uniqueId(QAccessible::queryAccessibleInterface(control)));
}

}  // namespace tallyfix
