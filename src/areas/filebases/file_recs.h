// The stored entries of the native file base and of the RA file database.
#pragma once

#include <array>
#include <cstddef>

#include "areas/entry_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// Both formats use these bits of a flag byte. 0 for any other flag.
constexpr Byte FileEntry_FlagBit(EntryFlag flag) {
    switch (flag) {
        case EntryFlag::Free:
            return 4;
        case EntryFlag::NotAvail:
            return 8;
        case EntryFlag::Locked:
            return 16;
        case EntryFlag::Missing:
            return 32;
        case EntryFlag::NoTime:
            return 64;
        default:
            return 0;
    }
}

constexpr Byte WithBit(Byte bits, Byte bit, bool on) { return static_cast<Byte>(on ? bits | bit : bits & ~bit); }

// One entry of BRTDATA.DAT.
struct FileEntryRec {
    static constexpr std::uint32_t kDefaultStatus = 2, kHasLongText = 0x200;

    Le32 ownNumber;        // written with a long description
    PString<80> uploader;  // on a CD-ROM: the file's directory
    PString<40> shortDescription;
    PString<10> uploadDate;
    PString<8> uploadTime;
    PString<12> fileName;
    PString<20> reserved;
    Flag hidden;        // unlisted and withheld in one
    Le32 textPosition;  // in BRTTEXT.TXT
    Le32 textPositionCopy;
    Le32 textLength;
    Le32 fileSize;
    Le32 downloads;
    Flag deleted;
    LeU32 status;
    Byte flags = 0;
    Flag onCd;
    Le32 cost;
};
static_assert(sizeof(FileEntryRec) == 212 && offsetof(FileEntryRec, uploadDate) == 126 &&
              offsetof(FileEntryRec, hidden) == 180 && offsetof(FileEntryRec, status) == 202);

constexpr FileEntryRec InitFileEntryRec() {
    return {.uploadDate = "01.01.1994", .uploadTime = "00:00:00", .status = FileEntryRec::kDefaultStatus};
}

// One entry of FDB<n>.HDR. Dates are packed DOS times; a position of -1 means none.
struct RaHdrRec {
    static constexpr Byte kDeleted = 1, kUnlisted = 2, kOnCd = 128;

    PString<12> fileName;
    Le32 fileSize;
    Le32 fileCrc;
    PString<35> uploader;
    LeU32 uploadDate;
    LeU32 fileDate;
    LeU32 lastAccess;
    LeU16 downloads;
    Byte flags = 0;
    std::array<PString<15>, 6> keywords;  // the first is the access word
    LeU16 cost;
    Le32 textPosition;
    std::array<Byte, 16> reserved{};
    Le32 cdPosition;
};
static_assert(sizeof(RaHdrRec) == 194 && offsetof(RaHdrRec, uploadDate) == 57 && offsetof(RaHdrRec, keywords) == 72 &&
              offsetof(RaHdrRec, textPosition) == 170);

constexpr RaHdrRec InitRaHdrRec() { return {.textPosition = -1, .cdPosition = -1}; }

// One entry of FDB<n>.IDX, which only other programs read.
struct RaIdxRec {
    PString<12> fileName;
    LeU32 uploadDate;
    std::array<LeU32, 5> keywordCrcs;
    Le32 textPosition;
};
static_assert(sizeof(RaIdxRec) == 41 && offsetof(RaIdxRec, textPosition) == 37);

constexpr RaIdxRec InitRaIdxRec() { return {.textPosition = -1}; }

}  // namespace vlm
