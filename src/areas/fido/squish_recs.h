// The records of a Squish base.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/records/record_types.h"
#include "foundation/util/fido_addr.h"
#include "foundation/util/stored.h"

namespace vlm {

// The start of the .SQD file.
struct SquishBaseRec {
    // The format leaves this word free. It holds the mark from the first write of a change to the last.
    static constexpr std::uint16_t kChanging = 0x4D56;

    LeU16 length;
    LeU16 changeMark;
    LeU32 messageCount;  // also the number of index entries that hold
    LeU32 highestMessage;
    LeU32 skipCount;  // the first messages, which a purge spares
    LeU32 highWater;
    LeU32 nextId;
    std::array<char, 80> baseName{};
    LeU32 firstFrame;
    LeU32 lastFrame;
    LeU32 firstFreeFrame;
    LeU32 lastFreeFrame;
    LeU32 endOfFile;
    LeU32 maxMessages;  // 0: no limit
    LeU16 keepDays;
    LeU16 frameHeaderLength;
    Reserved<124> reserved{};
};
VLM_LAYOUT(SquishBaseRec, 256, VLM_AT(0, length), VLM_AT(2, changeMark), VLM_AT(4, messageCount),
           VLM_AT(8, highestMessage), VLM_AT(12, skipCount), VLM_AT(16, highWater), VLM_AT(20, nextId),
           VLM_AT(24, baseName), VLM_AT(104, firstFrame), VLM_AT(108, lastFrame), VLM_AT(112, firstFreeFrame),
           VLM_AT(116, lastFreeFrame), VLM_AT(120, endOfFile), VLM_AT(124, maxMessages), VLM_AT(128, keepDays),
           VLM_AT(130, frameHeaderLength));

enum class SquishFrameType : std::uint16_t { Message, Free };

// In front of each message, and of the space that a deleted one left. The frames of each type form a chain.
struct SquishFrameRec {
    static constexpr std::uint32_t kId = 0xAFAE4453;

    LeU32 id = kId;
    LeU32 next;
    LeU32 previous;
    LeU32 frameLength;    // the room behind this record
    LeU32 messageLength;  // header, control information and text
    LeU32 controlLength;
    Le<SquishFrameType> type;
    Reserved<2> reserved{};
};
VLM_LAYOUT(SquishFrameRec, 28, VLM_AT(0, id), VLM_AT(4, next), VLM_AT(8, previous), VLM_AT(12, frameLength),
           VLM_AT(16, messageLength), VLM_AT(20, controlLength), VLM_AT(24, type));

// Packed as by DOS, but with the date first.
struct SquishStamp {
    LeU16 date;
    LeU16 time;
};

struct SquishMsgRec {
    static constexpr std::uint32_t kScanned = 0x10000;  // exported

    LeU32 attributes;
    std::array<char, 36> sender{};
    std::array<char, 36> recipient{};
    std::array<char, 72> subject{};
    FidoAddr origin;
    FidoAddr destination;
    SquishStamp written;
    SquishStamp arrived;
    Le16 utcOffset;
    Le32 replyTo;
    std::array<Le32, 9> replies{};
    LeU32 id;
    std::array<char, 20> dateText{};
};
VLM_LAYOUT(SquishMsgRec, 238, VLM_AT(0, attributes), VLM_AT(4, sender), VLM_AT(40, recipient), VLM_AT(76, subject),
           VLM_AT(148, origin), VLM_AT(156, destination), VLM_AT(164, written), VLM_AT(168, arrived),
           VLM_AT(172, utcOffset), VLM_AT(174, replyTo), VLM_AT(178, replies), VLM_AT(214, id), VLM_AT(218, dateText));

// The .SQI file has one for each message, in their order.
struct SquishIndexRec {
    LeU32 frame;
    Le32 id;
    LeU32 recipientHash;  // 0 once the message was received
};
VLM_LAYOUT(SquishIndexRec, 12, VLM_AT(0, frame), VLM_AT(4, id), VLM_AT(8, recipientHash));

}  // namespace vlm
