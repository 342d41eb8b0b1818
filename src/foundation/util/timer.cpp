/*
 * Derives a 32-bit tick counter from the monotonic clock and measures time-outs on it. Starting a
 * timer stores its first and last tick; the queries compare the ticks elapsed since then with that
 * span. They work on unsigned differences only, so a timer may run across the counter's wrap.
 */
#include "foundation/util/timer.h"

#include <algorithm>

#include "foundation/util/numbers.h"
#include "platform/clock.h"

namespace vlm {
namespace {

// 1675 ticks are 92 seconds.
constexpr std::int64_t kTicksPerPeriod = 1675;
constexpr std::int64_t kSecsPerPeriod = 92;
// Added before the division, this rounds to the nearest second: 9 ticks give 0 and 10 give 1.
constexpr std::int64_t kHalfSecondTicks = 9;
constexpr platform::Millis kTick{55};

// Timers that were never started lie in the past, however young the clock is.
constexpr std::uint32_t kFirstTick = 1;

// Modulo 2^32, so a start at 0xFFFFFFFE and a counter of 3 still make 5 ticks.
std::uint32_t Elapsed(const TimerRec& timer) { return Timer_Ticks() - timer.startTick; }
std::uint32_t Duration(const TimerRec& timer) { return timer.endTick - timer.startTick; }

}  // namespace

// The product is computed in 64 bits, so a large argument cannot overflow it: 60 seconds give
// 100500 / 92 = 1092 ticks.
std::int32_t Timer_SecsToTicks(std::int32_t seconds) { return Saturate32(seconds * kTicksPerPeriod / kSecsPerPeriod); }

std::int32_t Timer_TicksToSecs(std::int32_t ticks) {
    return Saturate32((ticks + kHalfSecondTicks) * kSecsPerPeriod / kTicksPerPeriod);
}

std::uint32_t Timer_Ticks() {
    return static_cast<std::uint32_t>(kFirstTick +
                                      platform::Monotonic().count() * kTicksPerPeriod / (kSecsPerPeriod * 1000));
}

void Timer_StartTicks(TimerRec& timer, std::int32_t ticks) {
    timer.startTick = Timer_Ticks();
    // A negative count becomes 0 and expires at the next tick. The end may wrap past zero, which
    // Duration undoes.
    timer.endTick = timer.startTick + static_cast<std::uint32_t>(std::clamp(ticks, 0, kTicksPerDay));
}

void Timer_StartSeconds(TimerRec& timer, std::int32_t seconds) { Timer_StartTicks(timer, Timer_SecsToTicks(seconds)); }

bool Timer_Expired(const TimerRec& timer) { return Elapsed(timer) > Duration(timer); }

std::int32_t Timer_TicksLeft(const TimerRec& timer) {
    // The minimum holds the difference at 0 once the end has passed; unsigned, it would wrap.
    return Saturate32(Duration(timer) - std::min(Elapsed(timer), Duration(timer)));
}

std::int32_t Timer_SecsLeft(const TimerRec& timer) { return Timer_TicksToSecs(Timer_TicksLeft(timer)); }

void Timer_Delay(int milliseconds) {
    if (milliseconds > 0) platform::Sleep(platform::Millis(milliseconds));
}

void MTask_ReleaseSlice() { platform::WaitForEvent(kTick); }

}  // namespace vlm
