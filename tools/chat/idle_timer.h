// The console's idle timer: a countdown kept as a deadline, which the input
// loop waits on with poll() instead of a timer callback.
//
//   DeadlineTimer timer;
//   timer.SetInterval(12000);
//   timer.SwitchOn();            // the deadline is now + 12 s
//   timer.MillisecondsLeft();    // 12000 ... 0, or -1 while off
#ifndef ONDRI_TOOLS_CHAT_IDLE_TIMER_H_
#define ONDRI_TOOLS_CHAT_IDLE_TIMER_H_

#include <chrono>
#include <functional>

#include "engine/platform.h"

namespace ondri {

class DeadlineTimer : public IdleTimer {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Now = std::function<TimePoint()>;

  // `now` is the steady clock unless a test gives its own.
  explicit DeadlineTimer(Now now = {});

  // Starts a fresh countdown only when the timer was off; switching on a
  // running timer keeps its deadline.
  void SwitchOn() override;
  void SwitchOff() override;
  // Counts from the next switch on; a running countdown keeps its deadline.
  void SetInterval(int milliseconds) override;

  bool on() const { return on_; }
  int interval() const { return interval_ms_; }

  // Milliseconds until the countdown runs out (0 once it has), or -1 while
  // the timer is off, ready to be handed to poll().
  int MillisecondsLeft() const;
  // The timer is on and its countdown has run out.
  bool Expired() const { return MillisecondsLeft() == 0; }

 private:
  Now now_;
  bool on_ = false;
  int interval_ms_ = 10000;
  TimePoint deadline_{};
};

}  // namespace ondri

#endif  // ONDRI_TOOLS_CHAT_IDLE_TIMER_H_
