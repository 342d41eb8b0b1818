// The byte layout of a database's data file (.DAT), index file (.IX) and station file (.DIA).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/isam/types.h"
#include "foundation/util/stored.h"

namespace vlm::isam {

// Pages are numbered from 1 for each key.
using PageNum = std::int32_t;
inline constexpr PageNum kNoPage = 0;

inline constexpr std::int32_t kChainEnd = -1;

// The units of one part of a database: the records of the data file, or the pages of a key.
// A free unit begins with the number of the next free one.
struct UnitPool {
    Le32 freeHead = kChainEnd;
    Le32 freeCount;
    Le32 allocated;
    Le32 unitSize;
};

// The start of record 0.
struct DataHeader {
    UnitPool records;
    Byte keyCount = 0;
    std::array<Byte, 3> unused{};
    Byte modified = 0;  // 1 while a change is under way that no journal could undo
};
static_assert(sizeof(DataHeader) == 21 && offsetof(DataHeader, keyCount) == 16);

// The index file is made of rows. Row n holds page n of every key, row 0 the keys' headers.
struct KeyHeader {
    UnitPool pages;
    Le32 root;
    Flag duplicates;
    Byte unused = 0;
    Le32 entryCount;
};
static_assert(sizeof(KeyHeader) == 26 && offsetof(KeyHeader, entryCount) == 22);

inline constexpr int kMaxItems = 22;
inline constexpr int kMinItems = 11;

struct Item {
    Le32 record;
    Le32 child;  // the entries between this item and the next
    PString<kIsamMaxKeyLength> key;
};
static_assert(sizeof(Item) == 74);

// A page in memory. On disk each item is cut to the length of its key.
struct Page {
    LeU16 count;
    Le32 firstChild;
    std::array<Item, kMaxItems> items;

    // Items count from 1, children from 0: child n lies just above item n.
    Item& item(int index) { return items[static_cast<std::size_t>(index - 1)]; }
    const Item& item(int index) const { return items[static_cast<std::size_t>(index - 1)]; }
    PageNum child(int index) const { return index == 0 ? firstChild : item(index).child; }
    std::span<const Item> used() const { return std::span(items).first(count); }
};

inline constexpr std::size_t kPageHeadSize = offsetof(Page, items);
static_assert(kPageHeadSize == 6);

constexpr std::size_t PackedItemSize(int keyLength) {
    return sizeof(Item) - static_cast<std::size_t>(kIsamMaxKeyLength - keyLength);
}
constexpr std::int32_t PageSize(int keyLength) {
    return static_cast<std::int32_t>(kPageHeadSize + kMaxItems * PackedItemSize(keyLength));
}
static_assert(PageSize(10) == 424);

// The station file holds, after one byte without meaning, either the station table or a journal.
inline constexpr std::int64_t kJournalStart = 1;
inline constexpr std::uint16_t kHeaderImageTag = 1000;
inline constexpr std::uint16_t kStationTableTag = 2000;
inline constexpr int kMaxStations = 20;

// A slot tells its station what others have changed: bit 0 the data header, bit k key k, and the bit
// above the last key that there is anything at all. A single user's table ends after slot 0.
struct StationTable {
    Byte unused = 0;
    LeU16 tag;
    std::array<Byte, kMaxStations + 1> slots{};
};
inline constexpr std::int64_t kSlotsOffset = offsetof(StationTable, slots);
static_assert(sizeof(StationTable) == 24 && kSlotsOffset == 3 && kIsamMaxKeys + 2 <= 8);

// A journal entry that holds a page: this head, the packed items, the tail.
struct PageImageHead {
    LeU16 itemCount;  // serves as the tag
    LeU16 keyNumber;
    LeU16 unused;
};
struct PageImageTail {
    Le32 page;
    Le32 firstChild;
};

inline constexpr std::int32_t kNotFromChain = -2;

// A journal entry that holds a header.
struct HeaderImage {
    LeU16 tag = kHeaderImageTag;
    LeU16 part;
    UnitPool pool;
    std::array<char, sizeof(KeyHeader) - sizeof(UnitPool)> rest{};
    Le32 headAfterAllocation = kNotFromChain;  // the link that the unit at pool.freeHead had
};
static_assert(sizeof(HeaderImage) == 34);

}  // namespace vlm::isam
