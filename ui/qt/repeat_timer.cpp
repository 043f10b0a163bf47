#include "ui/qt/repeat_timer.h"

#include <QTimer>

namespace tallyfix {
namespace {

class EventLoopTimer : public RepeatTimer {
 public:
  EventLoopTimer() {
    timer_.setSingleShot(true);
    // A coarse timer may fire early; the repeat pauses are part of the behaviour.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Expire(); });
  }

  void Start(int milliseconds) override { timer_.start(milliseconds); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

}  // namespace

std::unique_ptr<RepeatTimer> MakeEventLoopTimer() { return std::make_unique<EventLoopTimer>(); }

}  // namespace tallyfix
