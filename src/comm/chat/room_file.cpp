/*
 * Turns chat lines into framed records at the end of a shared file and back again. Post writes
 * under a lock at the current end, while Next follows the file's growth with a position and a
 * buffer of its own, so an object also reads back what it has posted itself. What does not fit the
 * frame that Parse expects is passed over.
 */
#include "comm/chat/room_file.h"

#include <algorithm>

namespace vlm {
namespace {

// A line is the frame, its kind, the port, the text and the frame again.
constexpr char kFrame = '\x01';
constexpr char kEveryPort = '\xA0';
constexpr std::size_t kHeadLength = 3;
constexpr std::size_t kMaxRoomText = 249;
// A lone CR or LF is the number of port 13 or 10.
constexpr std::string_view kLineEnd = "\r\n";

std::optional<RoomLine> Parse(std::string_view line) {
    if (line.size() <= kHeadLength || line.front() != kFrame || line.back() != kFrame) return std::nullopt;
    line.remove_suffix(1);
    // Through unsigned char, port 200 comes back as 200 and not as -56.
    return RoomLine{RoomLine::Kind{line[1]}, static_cast<unsigned char>(line[2]),
                    std::string(line.substr(kHeadLength, kMaxRoomText))};
}

}  // namespace

RoomFile::RoomFile(std::string_view name) : file_(Dos_ResetNew(name)), readPosition_(Dos_FileSize(file_)) {}

bool RoomFile::Post(const RoomLine& line) {
    std::string bytes{kFrame, static_cast<char>(line.kind),
                      line.kind == RoomLine::Kind::ToAll ? kEveryPort : static_cast<char>(line.port)};
    bytes.append(line.text, 0, kMaxRoomText).append(1, kFrame).append(kLineEnd);

    // The lock spans the look at the size and the write, so two members cannot take the same end
    // and write over each other.
    if (!Dos_LockFileSpace(file_, 1)) return false;
    const bool written = Share_WriteBlock(file_, bytes, Dos_FileSize(file_));
    Dos_UnlockFileSpace(file_, 1);
    return written;
}

std::optional<RoomLine> RoomFile::Next() {
    while (true) {
        const std::size_t end = unread_.find(kLineEnd);
        if (end == std::string::npos) {
            // Half a line stays in unread_ until a later read brings its CR LF.
            if (!ReadMore()) return std::nullopt;
            continue;
        }
        auto line = Parse(std::string_view(unread_).substr(0, end));
        unread_.erase(0, end + kLineEnd.size());
        if (line) return line;
    }
}

bool RoomFile::ReadMore() {
    const std::int64_t size = Dos_FileSize(file_);
    // The file has shrunk, so the old position and any half line mean nothing; reading goes on
    // from the new end.
    if (size < readPosition_) {
        readPosition_ = size;
        unread_.clear();
    }
    std::string block(std::min(static_cast<std::size_t>(size - readPosition_), kMaxBlockSize), '\0');
    if (block.empty() || !Share_ReadBlock(file_, block, readPosition_)) return false;
    readPosition_ += std::ssize(block);
    unread_ += block;
    return true;
}

}  // namespace vlm
