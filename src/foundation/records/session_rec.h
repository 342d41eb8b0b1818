#pragma once

#include "foundation/records/area_rec.h"
#include "foundation/records/cost_rec.h"
#include "foundation/records/last_call_rec.h"
#include "foundation/records/record_types.h"
#include "foundation/records/user_rec.h"
#include "foundation/records/user_table_recs.h"
#include "foundation/util/stored.h"
#include "foundation/util/timer.h"

namespace vlm {

// The state of one caller's session, and the one record of EXECDATA.TMP.
struct SessionRec {
    Flag timeFrozen;  // while a message is written, during uploads and chats
    Le32 connectSpeed;
    UserRec user;           // a new account's defaults before the log-in
    PString<255> openedAs;  // the name given to Session_Open
    Le32 grantedSecs;       // given to the caller by the sysop and back after chats, or taken when negative
    Le32 mailChanged;       // the change time of the private-mail area
    Le32 nodeMessagePosition;
    Le32 pageCount;
    Le32 loginTime;
    Le32 sessionLimit;   // seconds after the log-in
    Le32 amountAtLogin;  // the user's spareAmount
    Le32 previousLogin;
    CostSlot tariff;
    UserRatioRec ratio;
    UserTimeRec timeLimits;
    UserCostRec prices;
    UserCrunchRec mailExpiry;
    LastCallRec lastCall;
    Le32 bytesThisCall;  // added to the user's bytesToday at the log-off
    TimerRec nodeMessageTimer;
    Reserved<4> marksPlace{};  // the marks have a file of their own
    AreaRec area;              // the current one
    Flag areasByNumber;
    PString<80> menu;  // the command line of the current menu
    Flag loggedOff;
    Flag scriptFlag;  // for scripts only
    Flag inCommandFile;
};
VLM_LAYOUT(SessionRec, 3109, VLM_AT(0, timeFrozen), VLM_AT(1, connectSpeed), VLM_AT(5, user), VLM_AT(1457, openedAs),
           VLM_AT(1713, grantedSecs), VLM_AT(1717, mailChanged), VLM_AT(1721, nodeMessagePosition),
           VLM_AT(1725, pageCount), VLM_AT(1729, loginTime), VLM_AT(1733, sessionLimit), VLM_AT(1737, amountAtLogin),
           VLM_AT(1741, previousLogin), VLM_AT(1745, tariff), VLM_AT(1771, ratio), VLM_AT(1840, timeLimits),
           VLM_AT(1869, prices), VLM_AT(2079, mailExpiry), VLM_AT(2114, lastCall), VLM_AT(2193, bytesThisCall),
           VLM_AT(2197, nodeMessageTimer), VLM_AT(2209, area), VLM_AT(3024, areasByNumber), VLM_AT(3025, menu),
           VLM_AT(3106, loggedOff), VLM_AT(3107, scriptFlag), VLM_AT(3108, inCommandFile));

}  // namespace vlm
