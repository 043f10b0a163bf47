// LabelForScreenReaders: a name screen readers announce for a control that
// has no caption of its own.
#ifndef TALLYFIX_UI_QT_SCREEN_READER_LABEL_H_
#define TALLYFIX_UI_QT_SCREEN_READER_LABEL_H_

#include <QString>
#include <QWidget>

namespace tallyfix {

// Sets the control's accessible name. A selector reports it as its own name
// and its current item as its value (SelectorAccessible).
void LabelForScreenReaders(QWidget* control, const QString& name);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SCREEN_READER_LABEL_H_
