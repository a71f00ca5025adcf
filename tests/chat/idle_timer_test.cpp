// The console's idle timer, on a clock that the test moves by hand.
#include <gtest/gtest.h>

#include "tools/chat/idle_timer.h"

namespace ondri {
namespace {

using std::chrono::milliseconds;

class DeadlineTimerTest : public ::testing::Test {
 protected:
  DeadlineTimer::TimePoint now_{};
  DeadlineTimer timer_{[this] { return now_; }};
};

TEST_F(DeadlineTimerTest, CountsDownOnlyWhileOn) {
  timer_.SetInterval(12000);
  EXPECT_EQ(timer_.MillisecondsLeft(), -1);
  timer_.SwitchOn();
  now_ += milliseconds(2000);
  EXPECT_EQ(timer_.MillisecondsLeft(), 10000);
  EXPECT_FALSE(timer_.Expired());
  now_ += milliseconds(10000);
  EXPECT_TRUE(timer_.Expired());
  now_ += milliseconds(5000);
  EXPECT_EQ(timer_.MillisecondsLeft(), 0);  // never below zero for poll()
  timer_.SwitchOff();
  EXPECT_FALSE(timer_.Expired());
}

TEST_F(DeadlineTimerTest, OnlySwitchingOnFromOffRestartsTheCountdown) {
  timer_.SetInterval(10000);
  timer_.SwitchOn();
  now_ += milliseconds(6000);
  timer_.SwitchOn();  // already on: the deadline stays
  EXPECT_EQ(timer_.MillisecondsLeft(), 4000);

  timer_.SwitchOff();
  timer_.SwitchOn();  // off then on: a full countdown
  EXPECT_EQ(timer_.MillisecondsLeft(), 10000);
}

TEST_F(DeadlineTimerTest, ANewIntervalCountsFromTheNextStart) {
  timer_.SetInterval(10000);
  timer_.SwitchOn();
  timer_.SetInterval(20000);
  EXPECT_EQ(timer_.MillisecondsLeft(), 10000);
  timer_.SwitchOff();
  timer_.SwitchOn();
  EXPECT_EQ(timer_.MillisecondsLeft(), 20000);
}

}  // namespace
}  // namespace ondri
