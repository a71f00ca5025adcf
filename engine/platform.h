// What the engine needs from the program around it: the idle timer, the
// clock and the random source. Each front end implements them; tests use
// fakes.
#ifndef ONDRI_ENGINE_PLATFORM_H_
#define ONDRI_ENGINE_PLATFORM_H_

#include <string>

namespace ondri {

// The idle timer. Switching it on when it was off starts a fresh countdown
// of its interval; when the countdown runs out the front end offers a
// conversation starter.
class IdleTimer {
 public:
  virtual ~IdleTimer() = default;
  virtual void SwitchOn() = 0;
  virtual void SwitchOff() = 0;
  virtual void SetInterval(int milliseconds) = 0;
};

// The time of day and the date as short texts, for the log.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string TimeText() = 0;
  virtual std::string DateText() = 0;
};

// One source of uniform draws shared by every draw of the program.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A draw, uniform in [0, 1).
  virtual double Draw() = 0;
  // Mixes the clock into the state (before a tie draw and a starter draw).
  virtual void Reseed() = 0;
};

struct Platform {
  IdleTimer& timer;
  Clock& clock;
  RandomSource& random;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_PLATFORM_H_
