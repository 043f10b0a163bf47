// LabelForScreenReaders: a name screen readers announce for a control that
// has no caption of its own.
#ifndef TALLYFIX_UI_QT_SCREEN_READER_LABEL_H_
#define TALLYFIX_UI_QT_SCREEN_READER_LABEL_H_

#include <QString>
#include <QWidget>

namespace tallyfix {

// Sets the control's accessible name and adds a hidden label for it beside
// it: on Linux a selector's accessible name is its current item, and screen
// readers take its name from the label that points at it.
void LabelForScreenReaders(QWidget* control, const QString& name);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_SCREEN_READER_LABEL_H_
