// Moves one record, together with the opening and locking before it and the closing after it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/io/shared_file.h"

namespace vlm {

enum class RecMode : std::uint8_t {
    AlreadyOpen = 0,
    Open = 1,
    OpenLockRecord = 2,
    OpenLockFile = 3,
    StayOpen = 4,
    UnlockRecordClose = 5,
    UnlockFileClose = 6,
    OpenClose = 7,
    OpenLockRecordClose = 8,
    OpenLockFileClose = 9,
    // These two move nothing and give false.
    AbandonRecord = 10,
    AbandonFile = 11,
};

// The record is as long as the buffer, and counts from 0. After a failure the file is closed.
[[nodiscard]] bool Dos_ReadRecMode(SharedFile& file, std::string_view name, std::span<char> buffer, std::int64_t record,
                                   RecMode mode);

// Opening for a write makes a missing file.
[[nodiscard]] bool Dos_WriteRecMode(SharedFile& file, std::string_view name, std::span<const char> bytes,
                                    std::int64_t record, RecMode mode);

}  // namespace vlm
