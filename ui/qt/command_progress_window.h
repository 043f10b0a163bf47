// The small window that shows how far a long command has come and offers "中止".
#ifndef TALLYFIX_UI_QT_COMMAND_PROGRESS_WINDOW_H_
#define TALLYFIX_UI_QT_COMMAND_PROGRESS_WINDOW_H_

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <string_view>

namespace tallyfix {

class CommandProgressWindow : public QDialog {
  Q_OBJECT

 public:
  // on_stop runs when "中止", Escape or the close box asks the command to stop.
  CommandProgressWindow(QWidget* owner, std::function<void()> on_stop);

  // Shows the entry number (from 1) of total and the entry's name.
  void ShowEntry(int number, int total, std::string_view name);

  QLabel* CaptionLabel;
  QLabel* CountLabel;
  QLabel* NameLabel;
  QProgressBar* Bar;
  QPushButton* StopBtn;

  void reject() override;

 private:
  std::function<void()> on_stop_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_COMMAND_PROGRESS_WINDOW_H_
