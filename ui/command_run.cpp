#include "ui/command_run.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>
#include <functional>
#include <utility>

#include "ui/override_points.h"

namespace tallyfix {
namespace {

// Between entries events are handled at most this often, so a command over
// many small entries spends next to nothing on them.
constexpr qint64 kEventIntervalMs = 20;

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

std::function<void()>& BeforeEntryHook() {
  static std::function<void()> hook;
  return hook;
}

CommandRun::CommandRun(QWidget* owner) : owner_(owner) {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  started_.start();
  qApp->installEventFilter(this);
}

CommandRun::~CommandRun() {
  EntriesDone();
  QApplication::restoreOverrideCursor();
}

bool CommandRun::BeforeEntry(int done, int total, std::string_view name) {
  if (BeforeEntryHook()) BeforeEntryHook()();
  const qint64 elapsed = started_.elapsed();
  const bool opening = window_ == nullptr && elapsed >= kProgressDelayMs;
  if (opening) OpenWindow();
  if (opening || elapsed - events_handled_at_ms_ >= kEventIntervalMs) {
    if (window_ != nullptr) window_->ShowEntry(done + 1, total, name);
    // Paints both windows and takes "中止" or a close; the owner's input is
    // filtered out meanwhile.
    QApplication::processEvents();
    events_handled_at_ms_ = started_.elapsed();
  }
  return !stop_requested_;
}

void CommandRun::EntriesDone() {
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
  if (widget == nullptr) return false;
  return window_ == nullptr || widget->window() != window_.get();
}

void CommandRun::RequestStop() { stop_requested_ = true; }

void CommandRun::OpenWindow() {
  window_ = std::make_unique<CommandProgressWindow>(owner_, [this] { RequestStop(); });
  const QRect over = owner_->frameGeometry();
  window_->move(over.center() - QPoint(window_->width() / 2, window_->height() / 2));
  window_->show();
}

}  // namespace tallyfix
