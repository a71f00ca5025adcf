// Fakes of the engine's platform for tests: scripted and cycling random
// sources, recording and quiet idle timers, and a fixed clock.
#ifndef ONDRI_TESTS_SUPPORT_FAKE_PLATFORM_H_
#define ONDRI_TESTS_SUPPORT_FAKE_PLATFORM_H_

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform.h"

namespace ondri::testing {

// Returns the scripted draws in order, then `fallback`; counts reseeds.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<double> draws = {}, double fallback = 0.0)
      : draws_(std::move(draws)), fallback_(fallback) {}

  double Draw() override {
    ++draw_count;
    if (draws_.empty()) return fallback_;
    const double r = draws_.front();
    draws_.pop_front();
    return r;
  }
  void Reseed() override { ++reseed_count; }

  int draw_count = 0;
  int reseed_count = 0;

 private:
  std::deque<double> draws_;
  double fallback_;
};

// Draws 0.05, 0.15, ..., 0.95 and again: any ten draws in a row floor to the
// digits 0 to 9 once each, whoever drew before them.
class CyclingRandom : public RandomSource {
 public:
  double Draw() override {
    const double r = 0.05 + 0.1 * (next_ % 10);
    ++next_;
    return r;
  }
  void Reseed() override {}

 private:
  int next_ = 0;
};

// Records every switch; `on` is the timer's state, `restarts` counts fresh
// countdowns (switching on while off).
class RecordingTimer : public IdleTimer {
 public:
  void SwitchOn() override {
    if (!on) ++restarts;
    on = true;
    events.push_back("on");
  }
  void SwitchOff() override {
    on = false;
    events.push_back("off");
  }
  void SetInterval(int milliseconds) override { interval = milliseconds; }

  bool on = false;
  int restarts = 0;
  int interval = 10000;
  std::vector<std::string> events;
};

// Ignores every switch; for benchmarks and fuzzing, where nothing reads it.
class QuietTimer : public IdleTimer {
 public:
  void SwitchOn() override {}
  void SwitchOff() override {}
  void SetInterval(int) override {}
};

class FixedClock : public Clock {
 public:
  std::string TimeText() override { return "12:00:00"; }
  std::string DateText() override { return "2026-12-22"; }
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_FAKE_PLATFORM_H_
