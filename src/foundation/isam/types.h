// The small types that the ISAM engine shares with its callers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/util/stored.h"

namespace vlm {

inline constexpr int kIsamMaxKeys = 2;
inline constexpr int kIsamMaxKeyLength = 65;

// The number of a record in its data file, from 1.
using RecNum = std::int32_t;

// The first field of every record of an indexed database.
struct IsamRecHead {
    Le32 nextFree;  // the engine's, while the record is on the free chain
    Flag deleted;
};
static_assert(sizeof(IsamRecHead) == 5);

enum class IsamLockMode : std::uint8_t { SingleUser, NetWare, Dos };

enum class IsamDuplicates : std::uint8_t { Refused, Allowed };

struct IsamKeyDesc {
    int length = 0;
    IsamDuplicates duplicates = IsamDuplicates::Refused;
};

struct IsamLayout {
    std::int32_t recordLength = 0;
    int keyCount = 0;
    std::array<IsamKeyDesc, kIsamMaxKeys> keys;
};

struct IsamOpenMode {
    bool readOnly = false;
    bool unlockedRead = false;  // read-only, and without any lock
    bool saveMode = false;      // every change is journaled, and undone when it is interrupted
    bool shared = true;
};

// One entry of an index.
struct IsamEntry {
    std::string key;
    RecNum record = 0;

    friend bool operator==(const IsamEntry&, const IsamEntry&) = default;
};

}  // namespace vlm
