// Time-outs on the tick counter, about 18.2 ticks a second. The counter is monotonic: neither midnight nor setting
// the clock disturbs a timer.
#pragma once

#include <cstdint>

#include "foundation/util/stored.h"

namespace vlm {

inline constexpr std::int32_t kTicksPerDay = 1573040;

// A timer that was never started has expired.
struct TimerRec {
    LeU32 startTick;
    LeU32 endTick;
};
static_assert(sizeof(TimerRec) == 8);

[[nodiscard]] std::int32_t Timer_SecsToTicks(std::int32_t seconds);
[[nodiscard]] std::int32_t Timer_TicksToSecs(std::int32_t ticks);

// The counter itself. Only differences mean anything.
[[nodiscard]] std::uint32_t Timer_Ticks();

// A timer lasts one day at most, and expires at the first tick after its end.
void Timer_StartTicks(TimerRec& timer, std::int32_t ticks);
void Timer_StartSeconds(TimerRec& timer, std::int32_t seconds);
[[nodiscard]] bool Timer_Expired(const TimerRec& timer);
[[nodiscard]] std::int32_t Timer_TicksLeft(const TimerRec& timer);
[[nodiscard]] std::int32_t Timer_SecsLeft(const TimerRec& timer);

// Sleeps. The serial line keeps moving meanwhile.
void Timer_Delay(int milliseconds);

// For every pass of a waiting loop: blocks for up to a tick, and returns early when the line or the console has input.
void MTask_ReleaseSlice();

}  // namespace vlm
