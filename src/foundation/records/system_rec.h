#pragma once

#include <array>

#include "foundation/isam/types.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

enum class NetcallFormat : Byte { None, ZConnect, Netcall, Janus, JanusPlus, JanusExt, Fido, FidoFts, Rfc };

enum class RouteSource : Byte { Maps, UnixConnect };

enum class CallPlan : Byte { NoCall, Dead, Local, Dedicated, Direct, Demand, Hourly, Evening, Daily, Weekly };

enum class HeaderCheck : Byte { Hard, Normal, None };

// One way to dial a system.
struct PhoneEntry {
    PString<30> number;
    PString<40> modemCommand;  // sent before dialling
    PString<80> spareText;
    PString<80> spareCommand;
    Le32 protocol;  // a record of the transfer table; that of the first entry is the system's
    Le32 spareNumber;
};
VLM_LAYOUT(PhoneEntry, 242, VLM_AT(0, number), VLM_AT(31, modemCommand), VLM_AT(72, spareText),
           VLM_AT(153, spareCommand), VLM_AT(234, protocol), VLM_AT(238, spareNumber));

// A system that the board exchanges mail with: a record of the SYSTEME database or of the template file
// SYSTEME.STD. Money is counted in 1/10000, and "sent" is what is packed for the system. No program reads
// the spare fields; scripts may.
struct SystemRec {
    static constexpr DbFileId kFile = DbFileId::SystemTemplate;
    static const FieldTable& Fields();

    IsamRecHead head;
    Le32 forwardColumn;    // in the FORWARD matrix; 0: none
    PString<8> shortName;  // key 1; names its directory and semaphores
    PString<8> alias;
    PString<64> netName;    // key 2
    PString<80> addresses;  // blank-separated domains or Fido addresses
    PString<30> spareAddress;
    PString<80> description;
    PString<80> spareDescription;
    PString<30> spareContact;
    PString<10> spareLogin;
    PString<10> password;
    Le32 readLevel;   // the first level, with readMasks
    Le32 writeLevel;  // the second, with writeMasks
    NetcallFormat format{};
    Flag forwards;  // has a FORWARD column, and the hold check applies
    Flag netcallsAllowed;
    Flag spareNetcallFlag;
    Flag localSysop;  // its sysop's address is one of this board
    Flag preArc;
    Flag spareArcFlag;
    Flag evaluateLog;
    Le32 spareArcNumber;
    Le32 packer;
    Le32 arcWaitCount;
    AccessMasks writeMasks{};
    AccessMasks readMasks{};
    std::array<PString<40>, 9> sysops{};  // mail goes to the first; empty: SYSOP
    RouteSource routeSource{};
    std::array<Le32, 2> spareRouteNumbers{};
    Flag spareMapsFlag;
    std::array<Flag, 3> listedFlags{};  // the system list shows the second, the first and the third
    std::array<Flag, 7> spareRights{};
    Flag mayRequestFiles;
    Le32 spareDate;
    CallPlan callPlan{};
    LeU16 spareWord;
    LeU32 phoneMask;
    Le32 spareCallNumber;
    std::array<Le32, 3> copySettings{};  // copies are kept only while all three are above 0
    Flag keepSentCopies;
    Flag keepReceivedCopies;
    Le32 holdAfterDays;   // 0 or less: never
    Le32 holdAboveBytes;  // likewise
    Flag held;
    Le32 lastNetcall;  // the last that succeeded
    HeaderCheck headerCheck{};
    std::array<Flag, 4> spareCheckFlags{};
    std::array<PhoneEntry, 9> phones{};
    PString<40> spareAccountName;
    std::array<PString<20>, 2> spareBankTexts{};
    PString<40> spareBankName;
    Le32 costTable;  // a record of SYS_COST.DAT
    Le32 privateCharges;
    Le32 normalCharges;
    Le32 spareCharges;
    Le32 expressCharges;
    Le32 directCharges;
    std::array<Le32, 2> spareAccountDates{};
    Flag logCosts;
    std::array<Flag, 3> spareAccountFlags{};
    Le32 spareAmount;
    Le32 balance;  // the running total of all bookings
    Le32 privateKbSent;
    Le32 normalKbSent;
    Le32 fileKbSent;
    Le32 directKbSent;
    Le32 expressKbSent;
    Le32 privateKbReceived;
    Le32 normalKbReceived;
    Le32 spareKbReceived;
    Le32 directKbReceived;
    Le32 expressKbReceived;
    Le32 minutesReceiving;
    Le32 minutesSending;
    std::array<Le32, 6> listedAmounts{};  // the system list shows the second, the fourth and the sixth
    Le32 spareCostNumber;
    Flag spareCostFlag;
    Byte activeMark = 0;  // the database layer's flag
    Le32 maxNewsAge;      // seconds; 0: no limit
    Le32 spareNewsNumber;
    Le32 externalCall;  // a record of EXTCALL.DAT; 0: dial
    Flag unlisted;      // filled from the template for a caller without a record
    Le32 costs;
    Reserved<109> reserved{};
};
VLM_LAYOUT(SystemRec, 3466, VLM_AT(0, head), VLM_AT(5, forwardColumn), VLM_AT(9, shortName), VLM_AT(18, alias),
           VLM_AT(27, netName), VLM_AT(92, addresses), VLM_AT(173, spareAddress), VLM_AT(204, description),
           VLM_AT(285, spareDescription), VLM_AT(366, spareContact), VLM_AT(397, spareLogin), VLM_AT(408, password),
           VLM_AT(419, readLevel), VLM_AT(423, writeLevel), VLM_AT(427, format), VLM_AT(428, forwards),
           VLM_AT(429, netcallsAllowed), VLM_AT(430, spareNetcallFlag), VLM_AT(431, localSysop), VLM_AT(432, preArc),
           VLM_AT(433, spareArcFlag), VLM_AT(434, evaluateLog), VLM_AT(435, spareArcNumber), VLM_AT(439, packer),
           VLM_AT(443, arcWaitCount), VLM_AT(447, writeMasks), VLM_AT(463, readMasks), VLM_AT(479, sysops),
           VLM_AT(848, routeSource), VLM_AT(849, spareRouteNumbers), VLM_AT(857, spareMapsFlag),
           VLM_AT(858, listedFlags), VLM_AT(861, spareRights), VLM_AT(868, mayRequestFiles), VLM_AT(869, spareDate),
           VLM_AT(873, callPlan), VLM_AT(874, spareWord), VLM_AT(876, phoneMask), VLM_AT(880, spareCallNumber),
           VLM_AT(884, copySettings), VLM_AT(896, keepSentCopies), VLM_AT(897, keepReceivedCopies),
           VLM_AT(898, holdAfterDays), VLM_AT(902, holdAboveBytes), VLM_AT(906, held), VLM_AT(907, lastNetcall),
           VLM_AT(911, headerCheck), VLM_AT(912, spareCheckFlags), VLM_AT(916, phones), VLM_AT(3094, spareAccountName),
           VLM_AT(3135, spareBankTexts), VLM_AT(3177, spareBankName), VLM_AT(3218, costTable),
           VLM_AT(3222, privateCharges), VLM_AT(3226, normalCharges), VLM_AT(3230, spareCharges),
           VLM_AT(3234, expressCharges), VLM_AT(3238, directCharges), VLM_AT(3242, spareAccountDates),
           VLM_AT(3250, logCosts), VLM_AT(3251, spareAccountFlags), VLM_AT(3254, spareAmount), VLM_AT(3258, balance),
           VLM_AT(3262, privateKbSent), VLM_AT(3266, normalKbSent), VLM_AT(3270, fileKbSent),
           VLM_AT(3274, directKbSent), VLM_AT(3278, expressKbSent), VLM_AT(3282, privateKbReceived),
           VLM_AT(3286, normalKbReceived), VLM_AT(3290, spareKbReceived), VLM_AT(3294, directKbReceived),
           VLM_AT(3298, expressKbReceived), VLM_AT(3302, minutesReceiving), VLM_AT(3306, minutesSending),
           VLM_AT(3310, listedAmounts), VLM_AT(3334, spareCostNumber), VLM_AT(3338, spareCostFlag),
           VLM_AT(3339, activeMark), VLM_AT(3340, maxNewsAge), VLM_AT(3344, spareNewsNumber),
           VLM_AT(3348, externalCall), VLM_AT(3352, unlisted), VLM_AT(3353, costs));

}  // namespace vlm
