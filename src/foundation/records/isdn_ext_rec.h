#pragma once

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// A rule that hands certain ISDN calls to an external program: a record of ISDNEXT.<nn>.
struct IsdnExtRec {
    static constexpr DbFileId kFile = DbFileId::IsdnExt;
    static const FieldTable& Fields();

    PString<40> name;
    Le32 callsNeeded;  // the rule acts from the n-th call of a quick series on
    PString<20> eazList;
    PString<20> serviceList;  // "-1": any, as for the next
    PString<20> addServiceList;
    Le32 timeFrom;  // seconds of the day
    Le32 timeTo;
    LeU32 dayMask;
    PString<80> denyFile;
    PString<80> allowFile;
    PString<80> command;
    Flag timeLimited;
    Flag reservesEaz;  // the box does not answer other services on this EAZ either
    Flag active;
    Reserved<128> reserved{};
};
VLM_LAYOUT(IsdnExtRec, 494, VLM_AT(108, timeFrom), VLM_AT(365, active));

}  // namespace vlm
