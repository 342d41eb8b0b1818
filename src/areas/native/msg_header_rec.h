// One entry of ENTRY.IDX.
#pragma once

#include <cstddef>

#include "areas/entry_types.h"
#include "foundation/util/dates.h"
#include "foundation/util/stored.h"

namespace vlm {

struct MsgHeaderRec {
    static constexpr std::uint32_t kLocked = 1, kWithheld = 2, kUnread = 4, kReceiptReq = 8, kBit16 = 16, kBit32 = 32,
                                   kDeleted = 64, kReceipt = 128, kUnlisted = 256;

    PString<35> sender;
    PString<40> subject;
    PString<12> fileName;
    Le32 storedDate;
    Le32 createdDate;
    Le32 deleteDate;
    Le32 dataOffset;  // in ENTRY.DAT, where header lines, comment and body follow each other
    Le32 headerLength;
    Le32 commentLength;
    Le32 bodyLength;
    Le32 fileSize;
    std::array<Le32, 2> reserved;
    ContentType contentType{};
    LeU32 flags;
    Le32 cost;
};
static_assert(sizeof(MsgHeaderRec) == 139 && offsetof(MsgHeaderRec, storedDate) == 90 &&
              offsetof(MsgHeaderRec, fileSize) == 118 && offsetof(MsgHeaderRec, flags) == 131);

inline MsgHeaderRec InitMsgHeaderRec() {
    const Seconds now = Date_Now();
    return {.storedDate = now, .createdDate = now, .contentType = ContentType::Text, .flags = MsgHeaderRec::kUnread};
}

}  // namespace vlm
