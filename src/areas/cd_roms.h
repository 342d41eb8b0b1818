// The volumes of CDROM.DAT, which are not always in the drive, and the areas that lie on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vlm {

struct Board;
struct Databases;

enum class CdChange : std::uint8_t { Activate, Deactivate, Delete };

// Changes that record and all areas that carry its CD-ROM number, but for the exempt ones. A free record has no areas.
// False when not all of it could be written.
bool SetCdArea(Databases& databases, std::int32_t record, CdChange change);

// Gives every volume the state that its check mode asks for. With `force` also those that have it already.
void CheckCdRoms(Databases& databases, bool force);

// What tells one volume from another.
struct CdSignature {
    std::int32_t size = 0;
    std::int32_t crc = 0;  // over the sorted names in capitals, each with its time stamp
    std::int32_t files = 0;
    std::int32_t directories = 0;

    bool operator==(const CdSignature&) const = default;
};

// Nothing when the directory is missing or empty, as that of an empty drive is.
[[nodiscard]] std::optional<CdSignature> CdDirSignature(const Board& board, std::string_view rootDirectory);

}  // namespace vlm
