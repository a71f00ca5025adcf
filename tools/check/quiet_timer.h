// An idle timer that ignores every switch: the checker's runs have no event
// loop, so no countdown ever runs out and no starter comes unasked.
#ifndef ONDRI_TOOLS_CHECK_QUIET_TIMER_H_
#define ONDRI_TOOLS_CHECK_QUIET_TIMER_H_

#include "engine/platform.h"

namespace ondri::check {

class QuietTimer : public IdleTimer {
 public:
  void SwitchOn() override {}
  void SwitchOff() override {}
  void SetInterval(int) override {}
};

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_QUIET_TIMER_H_
