// What is said in a chat channel: a file of lines that every member appends to and reads as it grows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/io/shared_file.h"

namespace vlm {

struct RoomLine {
    enum class Kind : char { ToAll = 1, Whisper = 2, SendOut = 3 };

    Kind kind = Kind::ToAll;
    int port = 0;  // whom it concerns, unless it is for all
    std::string text;
};

class RoomFile {
public:
    // Makes the file if it is missing. Only what is posted from now on will be read.
    explicit RoomFile(std::string_view name);

    explicit operator bool() const { return static_cast<bool>(file_); }

    // False when the line was not written.
    bool Post(const RoomLine& line);
    // The next whole line, if one has come. Damaged ones are skipped.
    [[nodiscard]] std::optional<RoomLine> Next();

private:
    bool ReadMore();

    SharedFile file_;
    std::int64_t readPosition_;
    std::string unread_;
};

}  // namespace vlm
