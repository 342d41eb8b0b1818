// The records of a Hudson base.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

inline constexpr int kHudsonBoards = 200;

// A number for each board, board 1 first. LastRead.Bbs has one of these for each user.
using HudsonBoardWords = std::array<LeU16, kHudsonBoards>;

// MSGINFO.BBS. Deleting does not lower the counts; the tosser's pack does.
struct HudsonInfoRec {
    LeU16 lowestNumber;
    LeU16 highestNumber;
    LeU16 messageCount;
    HudsonBoardWords boardCounts{};
};
VLM_LAYOUT(HudsonInfoRec, 406, VLM_AT(0, lowestNumber), VLM_AT(2, highestNumber), VLM_AT(4, messageCount),
           VLM_AT(6, boardCounts));

// MSGIDX.BBS and MSGTOIDX.BBS have a record for each one of MSGHDR.BBS, in the same order.
struct HudsonIndexRec {
    static constexpr std::uint16_t kDeleted = 0xFFFF;

    LeU16 number;
    Byte board = 0;
};
VLM_LAYOUT(HudsonIndexRec, 3, VLM_AT(0, number), VLM_AT(2, board));

using HudsonName = PString<35>;

struct HudsonHeaderRec {
    static constexpr std::uint16_t kDeleted = 0x01;
    static constexpr std::uint16_t kNetmailToExport = 0x02;
    static constexpr std::uint16_t kNetmail = 0x04;
    static constexpr std::uint16_t kEchomailToExport = 0x20;

    LeU16 number;
    LeU16 replyTo;
    LeU16 nextReply;
    LeU16 timesRead;
    LeU16 firstBlock;
    LeU16 blockCount;
    LeU16 destinationNet;
    LeU16 destinationNode;
    LeU16 originNet;
    LeU16 originNode;
    Byte destinationZone = 0;
    Byte originZone = 0;
    LeU16 cost;
    LeU16 attributes;  // the message attributes in the low byte, the net attributes in the high one
    Byte board = 0;
    PString<5> time;
    PString<8> date;
    HudsonName recipient;
    HudsonName sender;
    PString<72> subject;
};
VLM_LAYOUT(HudsonHeaderRec, 187, VLM_AT(0, number), VLM_AT(2, replyTo), VLM_AT(4, nextReply), VLM_AT(6, timesRead),
           VLM_AT(8, firstBlock), VLM_AT(10, blockCount), VLM_AT(12, destinationNet), VLM_AT(14, destinationNode),
           VLM_AT(16, originNet), VLM_AT(18, originNode), VLM_AT(20, destinationZone), VLM_AT(21, originZone),
           VLM_AT(22, cost), VLM_AT(24, attributes), VLM_AT(26, board), VLM_AT(27, time), VLM_AT(33, date),
           VLM_AT(42, recipient), VLM_AT(78, sender), VLM_AT(114, subject));

// MSGTXT.BBS.
using HudsonTextBlock = PString<255>;

}  // namespace vlm
