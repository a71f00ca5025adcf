#include "engine/std_platform.h"

#include <chrono>
#include <ctime>

namespace ondri {
namespace {

std::string FormatNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

std::uint64_t ClockTicks() {
  return static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count());
}

// SplitMix64's finaliser: spreads every bit of the input over the output.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::string LocalClock::TimeText() { return FormatNow("%H:%M:%S"); }
std::string LocalClock::DateText() { return FormatNow("%Y-%m-%d"); }

SharedRandom::SharedRandom() : generator_(Mix(ClockTicks())) {}

SharedRandom::SharedRandom(std::uint64_t seed)
    : generator_(seed), fixed_(true) {}

double SharedRandom::Draw() {
  // 53 random bits: uniform in [0, 1), never 1.
  return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void SharedRandom::Reseed() {
  if (fixed_) return;
  // The generator's own next output joins the clock, so reseeds within one
  // clock tick still lead to different states.
  generator_.seed(Mix(generator_() ^ Mix(ClockTicks())));
}

}  // namespace ondri
