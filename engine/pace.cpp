#include "engine/pace.h"

#include <algorithm>
#include <cmath>

namespace ondri {
namespace {

// floor(r * n) for a draw r in [0, 1), kept in [0, n - 1] even for a source
// that returns exactly 1.
int DrawBelow(RandomSource& random, int n) {
  const int k = static_cast<int>(std::floor(random.Draw() * n));
  return std::clamp(k, 0, n - 1);
}

}  // namespace

int DrawIdleInterval(RandomSource& random) {
  return (DrawBelow(random, 11) + 10) * 1000;
}

int TypingPause(char c, RandomSource& random) {
  return DrawBelow(random, 10) + (c == ',' ? 150 : 60);
}

}  // namespace ondri
