// The records of a JAM base.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

inline constexpr std::array kJamSignature{'J', 'A', 'M', '\0'};
// Of no text; in the index it marks a deleted message.
inline constexpr std::uint32_t kJamNoCrc = 0xFFFFFFFF;

// Ignores the case of "A" to "Z".
[[nodiscard]] std::uint32_t Jam_Crc(std::string_view text);

// The start of the .JHR file.
struct JamBaseRec {
    std::array<char, 4> signature = kJamSignature;
    Le32 created;
    LeU32 modifications;
    Le32 activeMessages;
    LeU32 passwordCrc = kJamNoCrc;
    Le32 baseNumber = 1;  // of the first index entry
    Reserved<1000> reserved{};
};
VLM_LAYOUT(JamBaseRec, 1024, VLM_AT(0, signature), VLM_AT(4, created), VLM_AT(8, modifications),
           VLM_AT(12, activeMessages), VLM_AT(16, passwordCrc), VLM_AT(20, baseNumber));

// The fixed part of a message header in the .JHR file. Its subfields follow.
struct JamHeaderRec {
    static constexpr std::uint32_t kTypeLocal = 0x00800000;
    static constexpr std::uint32_t kTypeEcho = 0x01000000;
    static constexpr std::uint32_t kTypeNet = 0x02000000;
    static constexpr std::uint32_t kDeleted = 0x80000000;

    std::array<char, 4> signature = kJamSignature;
    LeU16 revision = 1;
    Reserved<2> reserved{};
    LeU32 subfieldLength;
    Le32 timesRead;
    LeU32 msgIdCrc = kJamNoCrc;
    LeU32 replyCrc = kJamNoCrc;
    Le32 replyTo;
    Le32 firstReply;
    Le32 nextReply;
    Le32 written;
    Le32 received;
    Le32 processed;
    Le32 number;
    LeU32 attributes;
    LeU32 moreAttributes;
    Le32 textOffset;  // in the .JDT file
    Le32 textLength;
    LeU32 passwordCrc = kJamNoCrc;
    LeU32 cost;
};
VLM_LAYOUT(JamHeaderRec, 76, VLM_AT(0, signature), VLM_AT(4, revision), VLM_AT(8, subfieldLength),
           VLM_AT(12, timesRead), VLM_AT(16, msgIdCrc), VLM_AT(20, replyCrc), VLM_AT(24, replyTo),
           VLM_AT(28, firstReply), VLM_AT(32, nextReply), VLM_AT(36, written), VLM_AT(40, received),
           VLM_AT(44, processed), VLM_AT(48, number), VLM_AT(52, attributes), VLM_AT(56, moreAttributes),
           VLM_AT(60, textOffset), VLM_AT(64, textLength), VLM_AT(68, passwordCrc), VLM_AT(72, cost));

enum class JamField : std::uint16_t {
    OriginAddress = 0,
    DestinationAddress = 1,
    Sender = 2,
    Recipient = 3,
    MsgId = 4,
    ReplyId = 5,
    Subject = 6,
    Pid = 7,
    Via = 8,
    AttachedFile = 9,
    RequestedFile = 11,
    Kludge = 2000,
    SeenBy = 2001,
    Path = 2002,
    Flags = 2003,
};

// In front of each subfield's data.
struct JamSubfieldRec {
    Le<JamField> id;
    Reserved<2> highId{};
    LeU32 length;
};
VLM_LAYOUT(JamSubfieldRec, 8, VLM_AT(0, id), VLM_AT(4, length));

// The .JDX file has one for each message number.
struct JamIndexRec {
    LeU32 recipientCrc;
    Le32 headerOffset;
};
VLM_LAYOUT(JamIndexRec, 8, VLM_AT(0, recipientCrc), VLM_AT(4, headerOffset));

// The .JLR file.
struct JamLastReadRec {
    Le32 userCrc;
    Le32 userId;
    Le32 lastRead;
    Le32 highestRead;
};
VLM_LAYOUT(JamLastReadRec, 16, VLM_AT(0, userCrc), VLM_AT(4, userId), VLM_AT(8, lastRead), VLM_AT(12, highestRead));

}  // namespace vlm
