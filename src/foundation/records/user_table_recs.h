// The terms of a class of users. A user record names one record of each file by its number.
#pragma once

#include <array>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// A record of USR_TIME.DAT. A limit of 0 or less is none.
struct UserTimeRec {
    static constexpr DbFileId kFile = DbFileId::UserTime;
    static const FieldTable& Fields();

    PString<20> title;
    Le32 minutesPerDay;
    Le32 minutesPerCall;
};
VLM_LAYOUT(UserTimeRec, 29, VLM_AT(0, title), VLM_AT(21, minutesPerDay), VLM_AT(25, minutesPerCall));

// A record of USR_RATI.DAT.
struct UserRatioRec {
    static constexpr DbFileId kFile = DbFileId::UserRatio;
    static const FieldTable& Fields();

    PString<20> title;
    Le32 uploadRate;
    Le32 downloadRate;
    std::array<Le32, 10> dailyLimits{};  // by connect speed, slowest first; 0 or less: no limit
};
VLM_LAYOUT(UserRatioRec, 69, VLM_AT(0, title), VLM_AT(21, uploadRate), VLM_AT(25, downloadRate),
           VLM_AT(29, dailyLimits));

// A record of USR_COST.DAT.
struct UserCostRec {
    static constexpr DbFileId kFile = DbFileId::UserCost;
    static const FieldTable& Fields();

    PString<20> title;
    Le32 perLogin;
    Le32 perTextKb;
    Le32 perBinaryKb;
    std::array<Le32, 3> perMinute{};  // the first is that of a call
    Reserved<8> reservedA{};
    Le32 minimum;
    PString<20> accountName;
    Reserved<132> reservedB{};
};
VLM_LAYOUT(UserCostRec, 210, VLM_AT(0, title), VLM_AT(21, perLogin), VLM_AT(25, perTextKb), VLM_AT(29, perBinaryKb),
           VLM_AT(33, perMinute), VLM_AT(53, minimum), VLM_AT(57, accountName));

// How long private mail is kept: a record of USR_CRUN.DAT.
struct UserCrunchRec {
    static constexpr DbFileId kFile = DbFileId::UserCrunch;
    static const FieldTable& Fields();

    PString<10> title;
    Le32 maxAgeDays;
    Le32 maxUnreadDays;
    Reserved<16> reserved{};
};
VLM_LAYOUT(UserCrunchRec, 35, VLM_AT(0, title), VLM_AT(11, maxAgeDays), VLM_AT(15, maxUnreadDays));

}  // namespace vlm
