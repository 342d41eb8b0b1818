// The caller of the running session, as the rooms below the session see him, and his limits.
#pragma once

#include <cstdint>

#include "foundation/records/cost_rec.h"
#include "foundation/records/user_rec.h"
#include "foundation/records/user_table_recs.h"
#include "foundation/util/dates.h"

namespace vlm {

// Where the caller stands in this call.
struct CallState {
    Seconds loginTime = 0;
    Seconds sessionLimit = kSecsPerDay;  // counted from the log-in
    std::int32_t bytesThisCall = 0;      // not yet in the user's bytesToday
    bool timeStopped = false;
    Seconds granted = 0;  // more time for this call under every limit, or less when negative
};

class Caller {
public:
    virtual ~Caller() = default;

    // The session's copies.
    virtual const UserRec& user() const = 0;
    virtual const UserTimeRec& timeLimits() const = 0;
    virtual const UserRatioRec& ratio() const = 0;
    virtual const UserCostRec& prices() const = 0;
    virtual const CostSlot& tariff() const = 0;
    virtual CallState callState() const = 0;
};

// A caller without a session, for the programs beside the box. He has no limits until he is given some.
struct OfflineCaller final : Caller {
    const UserRec& user() const override { return userRec; }
    const UserTimeRec& timeLimits() const override { return timeRec; }
    const UserRatioRec& ratio() const override { return ratioRec; }
    const UserCostRec& prices() const override { return costRec; }
    const CostSlot& tariff() const override { return slot; }
    CallState callState() const override { return state; }

    UserRec userRec;
    UserTimeRec timeRec;
    UserRatioRec ratioRec;
    UserCostRec costRec;
    CostSlot slot;
    CallState state{.loginTime = Date_Now()};
};

struct TimeLeft {
    Seconds seconds = 0;
    bool cutBySession = false;  // the session's limit ends the call before the caller's own limits do
};

// 99 minutes while the time is stopped.
[[nodiscard]] TimeLeft User_SecsLeft(const Caller& caller);
// What the limits leave, also while the time is stopped: what the caller is shown.
[[nodiscard]] TimeLeft User_SecsOnClock(const Caller& caller);
[[nodiscard]] Seconds User_OnlineSecs(const Caller& caller);
// What the call has cost so far by its telephone tariff.
[[nodiscard]] std::int32_t User_SessionCost(const Caller& caller);

// Whether something of today's limit for the caller's connect speed is left after `bytes` more.
[[nodiscard]] bool User_SpeedLimitLeft(const Caller& caller, std::int32_t bytes);
// Whether the money account, if he has one, covers the amount.
[[nodiscard]] bool User_RatioAllows(const Caller& caller, std::int32_t amount);
[[nodiscard]] bool User_CreditAllows(const Caller& caller, std::int32_t amount);

}  // namespace vlm
