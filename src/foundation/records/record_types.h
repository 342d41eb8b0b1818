// What the definitions of stored records have in common.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "foundation/util/stored.h"

namespace vlm {

class FieldTable;

// The flat record files; db_file.h knows their names.
enum class DbFileId : Byte {
    NetSort = 0,
    PortData = 1,
    GlobData = 2,
    Mailer = 3,
    Domain = 4,
    MsgId = 5,
    Packer = 6,
    Transfer = 7,
    Door = 8,
    ComPort = 9,
    Modem = 10,
    UserFlags = 11,
    AreaFlags = 12,
    UserCrunch = 13,
    UserCost = 14,
    UserTime = 15,
    UserRatio = 16,
    SysCost = 17,
    Charset = 18,
    Language = 19,
    UserTemplate = 20,
    SystemTemplate = 21,
    ExtCall = 22,
    AreaTemplate = 23,
    CdRom = 26,
    ChatChannel = 29,
    FunctionKey = 30,
    PortStat = 31,
    IsdnExt = 32,
};

// 128 flags: those that a user or system holds, or those that an area, command or door asks for.
using AccessMasks = std::array<LeU32, 4>;

// Levels count downwards: 0 is the highest rank.
inline constexpr int kLowestLevel = 99;

// A time of day in seconds for each weekday, Sunday first.
using WeekTimes = std::array<Le32, 7>;

using StoredColors = std::array<Byte, 34>;

// The display settings that a new user takes over from the global record.
struct NewUserBlock {
    StoredColors colors{};
    std::array<Byte, 118> reserved{};
};

// Bytes that no program reads. They are kept as they are.
template <std::size_t N>
using Reserved = std::array<Byte, N>;

constexpr bool AllHold(std::initializer_list<bool> conditions) {
    for (const bool holds : conditions) {
        if (!holds) return false;
    }
    return true;
}

}  // namespace vlm

// Proves a record's file format: VLM_LAYOUT(ComPortRec, 36, VLM_AT(0, speed), VLM_AT(28, kind));
#define VLM_LAYOUT(Record, size, ...)                                                    \
    static_assert([] {                                                                   \
        using Rec = Record;                                                              \
        return vlm::Stored<Rec> && sizeof(Rec) == (size) && vlm::AllHold({__VA_ARGS__}); \
    }())
#define VLM_AT(offset, member) (offsetof(Rec, member) == (offset))
