/*
 * Keeps a countdown as a point in time, so the time left is worked out from the clock at each
 * query.
 */
#include "tools/chat/idle_timer.h"

#include <algorithm>

namespace ondri {

DeadlineTimer::DeadlineTimer(Now now) : now_(std::move(now)) {
  if (!now_) now_ = [] { return std::chrono::steady_clock::now(); };
}

void DeadlineTimer::SwitchOn() {
  if (on_) return;
  on_ = true;
  deadline_ = now_() + std::chrono::milliseconds(interval_ms_);
}

void DeadlineTimer::SwitchOff() { on_ = false; }

void DeadlineTimer::SetInterval(int milliseconds) {
  interval_ms_ = std::max(milliseconds, 0);
}

int DeadlineTimer::MillisecondsLeft() const {
  if (!on_) return -1;
  // Rounded up: with 0.4 ms left this gives 1, so Expired() does not turn true early.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now_()).count();
  return static_cast<int>(std::max<decltype(left)>(left, 0));
}

}  // namespace ondri
