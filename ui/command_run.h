// One run of a command from the main window: the wait cursor throughout, the
// progress window once it has taken a while, and the request to stop.
#ifndef TALLYFIX_UI_COMMAND_RUN_H_
#define TALLYFIX_UI_COMMAND_RUN_H_

#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <string_view>

#include "engine/command_progress.h"
#include "ui/command_progress_window.h"

class QEvent;
class QWidget;

namespace tallyfix {

// Lives from the first entry to the end of the refreshes. While the entries
// are handled the owner window is painted but takes no input, and closing it
// stops the command before its next entry instead of closing it at once.
class CommandRun : public QObject, public CommandProgress {
  Q_OBJECT

 public:
  // How long a command runs before its progress window opens.
  static constexpr qint64 kProgressDelayMs = 500;

  explicit CommandRun(QWidget* owner);
  ~CommandRun() override;
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  bool BeforeEntry(int done, int total, std::string_view name) override;
  // The entries are done or stopped: the progress window goes and the owner
  // takes input again; the wait cursor stays until the run ends.
  void EntriesDone();
  // Whether the owner was asked to close while the entries were handled.
  bool close_requested() const { return close_requested_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RequestStop();
  void OpenWindow();

  QWidget* owner_;
  QElapsedTimer started_;
  qint64 events_handled_at_ms_ = 0;
  std::unique_ptr<CommandProgressWindow> window_;
  bool watching_ = true;
  bool stop_requested_ = false;
  bool close_requested_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_COMMAND_RUN_H_
