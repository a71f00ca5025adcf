// Standard-library implementations of the clock and the random source, used
// by every front end. (The idle timer belongs to the front end's event loop.)
#ifndef ONDRI_ENGINE_STD_PLATFORM_H_
#define ONDRI_ENGINE_STD_PLATFORM_H_

#include <cstdint>
#include <random>
#include <string>

#include "engine/platform.h"

namespace ondri {

// Local time as "HH:MM:SS" and the date as "YYYY-MM-DD".
class LocalClock : public Clock {
 public:
  std::string TimeText() override;
  std::string DateText() override;
};

// A 64-bit Mersenne Twister. Reseed() mixes the clock into the current
// state rather than replacing it, so two reseeds within one clock tick still
// give fresh, uniform draws. A fixed seed turns reseeding off, for
// reproducible runs.
class SharedRandom : public RandomSource {
 public:
  SharedRandom();                             // seeded from the clock
  explicit SharedRandom(std::uint64_t seed);  // fixed: Reseed() is a no-op

  double Draw() override;
  void Reseed() override;

 private:
  std::mt19937_64 generator_;
  bool fixed_ = false;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_STD_PLATFORM_H_
