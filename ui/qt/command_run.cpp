/*
 * Holds the application in a busy state for the lifetime of one object: the constructor sets the
 * wait cursor and an event filter on the whole application, and the destructor takes both away.
 * Each HandleEvents call lets queued events reach that filter, which drops input and turns a close
 * of the owner into the stop and close flags.
 */
#include "ui/qt/command_run.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

namespace tallyfix {
namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

CommandRun::CommandRun(QWidget* owner) : owner_(owner) {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  qApp->installEventFilter(this);
}

CommandRun::~CommandRun() {
  StopWatching();
  QApplication::restoreOverrideCursor();
}

void CommandRun::ShowProgress(int number, int total, std::string_view name) {
  if (window_ != nullptr) window_->ShowEntry(number, total, name);
}

// Paints both windows and takes "中止" or a close; the owner's input is
// filtered out meanwhile.
void CommandRun::HandleEvents() { QApplication::processEvents(); }

void CommandRun::EntriesDone() { StopWatching(); }

// Runs a second time from the destructor when EntriesDone came first; watching_ then ends it
// early.
void CommandRun::StopWatching() {
  window_.reset();
  if (!watching_) return;
  qApp->removeEventFilter(this);
  watching_ = false;
}

bool CommandRun::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_ && event->type() == QEvent::Close) {
    // Asks nothing: the command stops cleanly, then the owner closes.
    event->ignore();
    close_requested_ = true;
    RequestStop();
    return true;
  }
  if (!IsInput(event->type())) return false;
  const auto* widget = qobject_cast<const QWidget*>(watched);
  // Qt also sends input to window objects that are not widgets; those pass, and the event is
  // judged once it reaches a widget.
  if (widget == nullptr) return false;
  // True swallows the event: without a progress window that is all input to widgets, with one only
  // the input meant for other windows.
  return window_ == nullptr || widget->window() != window_.get();
}

void CommandRun::RequestStop() { stop_requested_ = true; }

void CommandRun::OpenProgress() {
  window_ = std::make_unique<CommandProgressWindow>(owner_, [this] { RequestStop(); });
  const QRect over = owner_->frameGeometry();
  window_->move(over.center() - QPoint(window_->width() / 2, window_->height() / 2));
  window_->show();
}

}  // namespace tallyfix
