// Recognises an archive and reads its directory without unpacking anything.
//
//     for (ArcReader reader = Arc_Open(path); const auto entry = Arc_Next(reader);) ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/util/dates.h"
#include "platform/file.h"

namespace vlm {

enum class ArcFormat : std::uint8_t { Unknown, Arc, Lzh, Zoo, Zip, Arj, NewArc, Dwc, Hyp, Sqz, Tar };

struct ArcType {
    ArcFormat format = ArcFormat::Unknown;
    bool selfExtracting = false;  // it lies behind a program

    bool operator==(const ArcType&) const = default;
};

struct ArcEntry {
    std::string path{};  // with "\" between its levels
    std::string name{};  // at most 12 characters
    std::string method;
    DosTime time = 0;
    std::uint32_t size = 0;
    std::uint32_t packedSize = 0;
    std::uint16_t attributes = 0;
};

struct ArcReader {
    std::optional<platform::File> file;  // none once the end is reached
    ArcType type;
    std::int64_t size = 0;
    std::int64_t start = 0;  // of the archive within the file
    std::int64_t next = 0;   // the next header
    std::int64_t end = 0;    // of the headers
    std::int64_t directoryEntrySize = 0;
};

[[nodiscard]] ArcType Arc_DetectType(std::string_view path);

// Detects the type unless one is given. A file that is no archive has no entries.
[[nodiscard]] ArcReader Arc_Open(std::string_view path, std::optional<ArcType> type = std::nullopt);
// The first or next entry. Nothing at the end, and at the first damage.
[[nodiscard]] std::optional<ArcEntry> Arc_Next(ArcReader& reader);
inline void Arc_Close(ArcReader& reader) { reader.file.reset(); }

}  // namespace vlm
