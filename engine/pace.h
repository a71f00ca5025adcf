// The two timings that both front ends draw from the shared random source:
// the idle interval and the typing pause after a character.
#ifndef ONDRI_ENGINE_PACE_H_
#define ONDRI_ENGINE_PACE_H_

#include "engine/platform.h"

namespace ondri {

// A whole number of seconds from 10 to 20, in milliseconds: one draw.
int DrawIdleInterval(RandomSource& random);

// The pause after typing `c`: 150 to 159 ms after a comma, 60 to 69 ms after
// any other character; one draw.
int TypingPause(char c, RandomSource& random);

}  // namespace ondri

#endif  // ONDRI_ENGINE_PACE_H_
