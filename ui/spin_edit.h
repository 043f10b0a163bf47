// TSpinEdit: a text field with up and down spin buttons inside its right end.
#ifndef TALLYFIX_UI_SPIN_EDIT_H_
#define TALLYFIX_UI_SPIN_EDIT_H_

#include <QString>
#include <QWidget>

namespace tallyfix {

class TSpinEdit : public QWidget {
  Q_OBJECT

 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  QString Text() const;
  void SetText(const QString& text);
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_SPIN_EDIT_H_
