#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "areas/fido/msg_file.h"
#include "platform/file.h"

namespace vlm {

// A file behind a window, for a text that comes a character at a time. Nobody else may write to it meanwhile.
class BufFile {
public:
    explicit BufFile(std::size_t capacity) : capacity_(capacity) {}
    BufFile(const BufFile&) = delete;
    BufFile& operator=(const BufFile&) = delete;
    ~BufFile() { static_cast<void>(Close()); }

    MsgStatus Open(std::string_view name, platform::OpenMode mode = platform::OpenMode::OpenOrCreate);
    // The file stays open when the window cannot be written.
    MsgStatus Close();
    // Closes the file and deletes it, if one is open.
    void Discard();
    bool isOpen() const { return static_cast<bool>(file_); }

    // The number of bytes read: fewer at the end of the file or after a failure.
    std::size_t BlockRead(std::span<char> buffer);
    // A failure sticks: every later write, Flush and Close report it too.
    void BlockWrite(std::span<const char> bytes);
    void Seek(std::int64_t offset) { position_ = offset; }
    MsgStatus Flush();
    std::int64_t FilePos() const { return position_; }
    // With what is still in the window.
    std::int64_t FileSize() const;

private:
    // Moves the window to the position.
    void Fill();
    bool Reaches(std::size_t windowLength) const;

    std::size_t capacity_;
    platform::File file_;
    std::string window_;
    std::int64_t windowStart_ = 0;
    std::int64_t position_ = 0;
    bool dirty_ = false;
    MsgStatus status_ = MsgStatus::Ok;
};

}  // namespace vlm
