/*
 * Works out what a caller may still use of his time, bytes and money from the copies that Caller
 * supplies. Nothing is changed or stored here, so each answer holds only for the moment of asking.
 * Time limits are kept in minutes, but all results are in seconds.
 */
#include "foundation/records/caller.h"

#include <algorithm>
#include <array>

#include "foundation/records/cost_db.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr Seconds kWhileStopped = 99 * kSecsPerMinute;
constexpr std::int64_t kUnlimited = 999999999;

// The highest speed of each class but the last.
constexpr std::array kSpeedClasses{300, 1200, 2400, 9600, 14400, 19200, 24000, 28800, 38400};

}  // namespace

Seconds User_OnlineSecs(const Caller& caller) {
    // Subtracts in 64 bits and then clamps, so that no extreme log-in time can overflow.
    return Saturate32(std::int64_t{Date_Now()} - caller.callState().loginTime);
}

TimeLeft User_SecsLeft(const Caller& caller) {
    return caller.callState().timeStopped ? TimeLeft{kWhileStopped} : User_SecsOnClock(caller);
}

TimeLeft User_SecsOnClock(const Caller& caller) {
    const CallState call = caller.callState();
    // Time that the caller was given counts as time he has not been online, for every limit alike.
    const std::int64_t online = std::int64_t{User_OnlineSecs(caller)} - call.granted;
    // A limit of 0 or less means no limit. With 60 minutes a day, 20 used and 600 seconds online,
    // 40 * 60 - 600 = 1800 seconds are left; an overrun gives a negative rest.
    const auto rest = [&](std::int64_t limit, std::int64_t used) {
        return limit > 0 ? (limit - used) * kSecsPerMinute - online : kUnlimited;
    };
    const UserTimeRec& limits = caller.timeLimits();
    const std::int64_t own =
        std::min(rest(limits.minutesPerDay, caller.user().minutesToday), rest(limits.minutesPerCall, 0));
    const std::int64_t session = call.sessionLimit - online;
    // On a tie the caller's own limit counts as the cause.
    return {Saturate32(std::min(own, session)), session < own};
}

std::int32_t User_SessionCost(const Caller& caller) {
    return Cost_SlotAmount(caller.tariff(), User_OnlineSecs(caller));
}

bool User_SpeedLimitLeft(const Caller& caller, std::int32_t bytes) {
    const UserRec& user = caller.user();
    // Picks the first class not below the speed: 14400 gives index 4, 16800 gives 5, and anything
    // above 38400 gives 9, the last class.
    const auto speedClass = std::ranges::lower_bound(kSpeedClasses, user.connectSpeed.get()) - kSpeedClasses.begin();
    const std::int64_t limit = caller.ratio().dailyLimits.at(static_cast<std::size_t>(speedClass));
    // Using up the limit exactly is already refused.
    return limit <= 0 || limit - user.bytesToday - caller.callState().bytesThisCall - bytes > 0;
}

bool User_RatioAllows(const Caller& caller, std::int32_t amount) {
    const UserRec& user = caller.user();
    const std::int64_t used = user.accountSubtractsUsed ? user.accountUsed.get() : 0;
    // Unlike the credit check below, this lets the amount take the balance down to exactly zero.
    return !user.accountOn || user.accountBalance - used >= amount;
}

bool User_CreditAllows(const Caller& caller, std::int32_t amount) {
    return amount <= 0 || std::int64_t{caller.user().credit} + caller.user().creditLimit > amount;
}

}  // namespace vlm
