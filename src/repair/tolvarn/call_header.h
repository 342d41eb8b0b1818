// The eight header lines of a message in a Netcall 3.8 buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "repair/buffer_files.h"

namespace vlm::repair {

struct CallLine {
    Stretch place;          // without its line end
    std::int64_t next = 0;  // where the following line begins
    std::string text;       // of a very long line, only its end
};

struct CallHeader {
    enum Line : std::size_t { kRecipient, kSubject, kSender, kDate, kRoute, kMessageId, kType, kLength, kLineCount };
    std::array<CallLine, kLineCount> lines;

    std::int64_t start() const { return lines.front().place.begin; }
    std::int64_t bodyStart() const { return lines.back().next; }
    bool IsPersonal() const { return !lines[kRecipient].text.starts_with('/'); }

    // Recipient, date and type are well formed, and the length is not 0.
    bool IsSound() const;
    bool HasSoundSender() const;
    bool HasSoundMessageId() const;
    // Nothing for a length that is negative or beyond 31 bits.
    std::optional<std::int64_t> BodyLength() const;
};

// False when the file ends inside the header.
[[nodiscard]] bool ReadCallHeader(Source& source, std::int64_t offset, CallHeader& header);

// The first header from `offset` on that is beyond doubt, with what clings to the front of its
// recipient cut off.
[[nodiscard]] bool FindCallHeader(Source& source, std::int64_t offset, CallHeader& header);

}  // namespace vlm::repair
