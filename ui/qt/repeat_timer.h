// RepeatTimer: the clock that paces a held spin button.
#ifndef TALLYFIX_UI_QT_REPEAT_TIMER_H_
#define TALLYFIX_UI_QT_REPEAT_TIMER_H_

#include <functional>
#include <memory>
#include <utility>

namespace tallyfix {

// A one-shot timer; a test puts a hand-driven one in place of the real clock.
class RepeatTimer {
 public:
  virtual ~RepeatTimer() = default;

  // Runs the timeout handler once after `milliseconds`; starting again
  // replaces the pending run.
  virtual void Start(int milliseconds) = 0;
  virtual void Stop() = 0;

  void SetOnTimeout(std::function<void()> on_timeout) { on_timeout_ = std::move(on_timeout); }

 protected:
  void Expire() { on_timeout_(); }

 private:
  std::function<void()> on_timeout_ = [] {};
};

// A RepeatTimer on the event loop of the user-interface thread.
std::unique_ptr<RepeatTimer> MakeEventLoopTimer();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_REPEAT_TIMER_H_
