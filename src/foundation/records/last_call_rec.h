#pragma once

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// One call: a record of LASTCALL.DAT.
struct LastCallRec {
    PString<40> name;
    Le32 logoffTime;
    Le32 loginTime;
    Le16 port;
    Le32 connectSpeed;
    Le32 callNumber;  // the board's count of calls when this one began
    Reserved<4> reservedA{};
    Le32 bytesSent;  // netcalls only, as is the next
    Reserved<4> reservedB{};
    Le32 bytesReceived;
    Reserved<4> reservedC{};
};
VLM_LAYOUT(LastCallRec, 79, VLM_AT(0, name), VLM_AT(41, logoffTime), VLM_AT(45, loginTime), VLM_AT(49, port),
           VLM_AT(51, connectSpeed), VLM_AT(55, callNumber), VLM_AT(63, bytesSent), VLM_AT(71, bytesReceived));

}  // namespace vlm
