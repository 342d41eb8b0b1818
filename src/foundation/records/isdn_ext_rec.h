#pragma once

#include <array>
#include <cstddef>

#include "foundation/util/stored.h"

namespace vlm {

// A rule that hands certain ISDN calls to an external program: a record of ISDNEXT.<nn>.
struct IsdnExtRec {
    PString<40> name;
    Le32 callsNeeded;  // the rule acts from the n-th call of a quick series on
    PString<20> eazList;
    PString<20> serviceList;  // "-1": any, as for the next
    PString<20> addServiceList;
    Le32 timeFrom;  // seconds of the day
    Le32 timeTo;
    Le32 dayMask;
    PString<80> denyFile;
    PString<80> allowFile;
    PString<80> command;
    Flag timeLimited;
    Flag reservesEaz;  // the box does not answer other services on this EAZ either
    Flag active;
    std::array<Byte, 128> reserved{};
};
static_assert(sizeof(IsdnExtRec) == 494 && offsetof(IsdnExtRec, timeFrom) == 108 &&
              offsetof(IsdnExtRec, active) == 365);

}  // namespace vlm
