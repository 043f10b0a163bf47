// One run of a command from the main window in Qt: the wait cursor
// throughout, the progress window when the policy opens it, and the request
// to stop.
#ifndef TALLYFIX_UI_QT_COMMAND_RUN_H_
#define TALLYFIX_UI_QT_COMMAND_RUN_H_

#include <QObject>
#include <memory>
#include <string_view>

#include "ui/core/command_run_policy.h"
#include "ui/qt/command_progress_window.h"

class QEvent;
class QWidget;

namespace tallyfix {

class CommandRun : public QObject, public CommandRunView {
  Q_OBJECT

 public:
  explicit CommandRun(QWidget* owner);
  ~CommandRun() override;
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  void OpenProgress() override;
  void ShowProgress(int number, int total, std::string_view name) override;
  void HandleEvents() override;
  bool StopRequested() const override { return stop_requested_; }
  // The wait cursor stays until the run ends.
  void EntriesDone() override;
  bool CloseRequested() const override { return close_requested_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RequestStop();
  // Closes the progress window and lets the owner's input through again.
  void StopWatching();

  QWidget* owner_;
  std::unique_ptr<CommandProgressWindow> window_;
  bool watching_ = true;
  bool stop_requested_ = false;
  bool close_requested_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_COMMAND_RUN_H_
