/*
 * Runs timers under the fixture's clock, moving the wall clock and crossing the counter's wrap.
 */
#include "foundation/util/timer.h"

#include "platform/machine_fixture.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;
using TimerTest = platform::MachineTest;

TEST_F(TimerTest, IgnoresTheWallClock) {
    TimerRec timer;
    EXPECT_TRUE(Timer_Expired(timer));
    Timer_StartSeconds(timer, 60);
    EXPECT_EQ(Timer_TicksLeft(timer), 1092);

    clock.SetLocalSeconds(0);
    Timer_Delay(59000);
    EXPECT_FALSE(Timer_Expired(timer));
    // About 18 of the 1092 ticks remain, and (18 + 9) * 92 / 1675 rounds down to 1.
    EXPECT_EQ(Timer_SecsLeft(timer), 1);
    Timer_Delay(1100);
    EXPECT_TRUE(Timer_Expired(timer));
    EXPECT_EQ(Timer_TicksLeft(timer), 0);
}

TEST_F(TimerTest, LastsADayAtMostEvenAcrossTheCountersEnd) {
    // One hour before the counter passes 2^32, so the day-long timer spans the wrap.
    clock.Advance(std::chrono::seconds((1LL << 32) * 92 / 1675) - 1h);
    TimerRec timer;
    Timer_StartSeconds(timer, INT32_MAX);
    clock.Advance(24h - 2s);
    EXPECT_FALSE(Timer_Expired(timer));
    clock.Advance(3s);
    EXPECT_TRUE(Timer_Expired(timer));
}

}  // namespace
}  // namespace vlm
