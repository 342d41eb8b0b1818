// The headers of the archive formats, as far as a listing reads them.
#pragma once

#include <array>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm::archive {

template <std::size_t N>
using Chars = std::array<char, N>;

struct ProgramHeader {
    Chars<2> signature;
    LeU16 bytesInLastPage;
    LeU16 pages;
};
VLM_LAYOUT(ProgramHeader, 6, VLM_AT(2, bytesInLastPage), VLM_AT(4, pages));

struct ArcHeader {
    Byte marker;
    Byte method;  // 0 ends the archive
    Chars<13> name;
    LeU32 packedSize;
    LeU16 date;
    LeU16 time;
    LeU16 checksum;
    LeU32 size;
};
VLM_LAYOUT(ArcHeader, 29, VLM_AT(2, name), VLM_AT(15, packedSize), VLM_AT(19, date), VLM_AT(25, size));

// The name follows.
struct LzhHeader {
    Byte length;  // without its first two bytes
    Byte checksum;
    Chars<5> method;
    LeU32 packedSize;
    LeU32 size;
    LeU32 time;
    LeU16 attributes;
    Byte nameLength;
};
VLM_LAYOUT(LzhHeader, 22, VLM_AT(2, method), VLM_AT(7, packedSize), VLM_AT(15, time), VLM_AT(21, nameLength));

struct ZooHeader {
    Chars<20> text;
    LeU32 tag;
    LeU32 firstEntry;
};
VLM_LAYOUT(ZooHeader, 28, VLM_AT(20, tag), VLM_AT(24, firstEntry));

struct ZooEntry {
    Reserved<5> tagAndType;
    Byte method;
    LeU32 next;  // 0: this is the end mark
    LeU32 dataPosition;
    LeU16 date;
    LeU16 time;
    LeU16 checksum;
    LeU32 size;
    LeU32 packedSize;
    Reserved<10> reserved;
    Chars<13> name;
};
VLM_LAYOUT(ZooEntry, 51, VLM_AT(5, method), VLM_AT(6, next), VLM_AT(14, date), VLM_AT(20, size), VLM_AT(38, name));

// The name, the extra field and the data follow.
struct ZipHeader {
    Chars<4> signature;
    Reserved<4> versionAndFlags;
    LeU16 method;
    LeU32 time;
    LeU32 checksum;
    LeU32 packedSize;
    LeU32 size;
    LeU16 nameLength;
    LeU16 extraLength;
};
VLM_LAYOUT(ZipHeader, 30, VLM_AT(8, method), VLM_AT(10, time), VLM_AT(18, packedSize), VLM_AT(26, nameLength));

// It stands before each header, whose length it gives.
struct ArjLead {
    LeU16 signature;
    LeU16 length;  // 0 ends the archive
};

struct ArjHeader {
    ArjLead lead;
    Byte fixedLength;  // of what stands between the lead and the name
    Reserved<2> versions;
    Byte hostSystem;
    Byte flags;
    Byte method;
    Reserved<2> fileType;
    LeU32 time;
    LeU32 packedSize;
    LeU32 size;
    Reserved<6> reserved;
    LeU16 attributes;
};
VLM_LAYOUT(ArjHeader, 32, VLM_AT(4, fixedLength), VLM_AT(9, method), VLM_AT(12, time), VLM_AT(30, attributes));

// The file's last bytes. The directory lies before them.
struct DwcTrailer {
    Byte length;
    Byte reservedA;
    LeU16 entryLength;
    Reserved<16> reservedB;
    LeU32 entries;
    Chars<3> signature;
};
VLM_LAYOUT(DwcTrailer, 27, VLM_AT(2, entryLength), VLM_AT(20, entries), VLM_AT(24, signature));

struct DwcEntry {
    Chars<13> name;
    LeU32 size;
    LeU32 time;
    LeU32 packedSize;
    LeU32 dataPosition;
    Byte method;
};
VLM_LAYOUT(DwcEntry, 30, VLM_AT(13, size), VLM_AT(17, time), VLM_AT(21, packedSize), VLM_AT(29, method));

// The name follows.
struct HypHeader {
    Byte marker;
    Chars<2> method;
    Byte version;
    LeU32 packedSize;
    LeU32 size;
    LeU32 time;
    LeU32 checksum;
    Byte attributes;
    Byte nameLength;
};
VLM_LAYOUT(HypHeader, 22, VLM_AT(4, packedSize), VLM_AT(12, time), VLM_AT(20, attributes), VLM_AT(21, nameLength));

// The start of a block that is no file.
struct SqzBlock {
    Byte kind;
    LeU16 length;
    LeU16 commentLength;
};
VLM_LAYOUT(SqzBlock, 5, VLM_AT(1, length), VLM_AT(3, commentLength));

// The name fills the rest of the header.
struct SqzHeader {
    Byte length;  // without its first two bytes
    Byte checksum;
    Byte method;
    LeU32 packedSize;
    LeU32 size;
    LeU32 time;
    Byte attributes;
    LeU32 dataChecksum;
};
VLM_LAYOUT(SqzHeader, 20, VLM_AT(2, method), VLM_AT(3, packedSize), VLM_AT(11, time), VLM_AT(15, attributes));

// The start of a block of 512 bytes. Its numbers are octal texts.
struct TarHeader {
    Chars<100> name;
    std::array<Chars<8>, 3> modeAndOwners;
    Chars<12> size;
};
VLM_LAYOUT(TarHeader, 136, VLM_AT(100, modeAndOwners), VLM_AT(124, size));

}  // namespace vlm::archive
