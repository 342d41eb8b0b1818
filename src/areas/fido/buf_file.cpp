/*
 * Reads and writes a file through one window of bytes in memory. Seek just sets the position; when
 * a read or write finds it outside the window, Fill writes a changed window back and starts a new
 * one there. A write failure stays in status_ until a file is opened successfully.
 */
#include "areas/fido/buf_file.h"

#include <algorithm>
#include <utility>

#include "foundation/io/dos_files.h"

namespace vlm {

MsgStatus BufFile::Open(std::string_view name, platform::OpenMode mode) {
    if (const MsgStatus closed = Close(); Failed(closed)) return closed;
    auto file = MsgFile_Reset(name, mode);
    if (!file) return StatusOf(file.error());
    file_ = std::move(*file);
    window_.clear();
    windowStart_ = position_ = 0;
    dirty_ = false;
    status_ = MsgStatus::Ok;
    return status_;
}

MsgStatus BufFile::Close() {
    if (!isOpen()) return MsgStatus::Ok;
    if (!Failed(Flush())) file_.Close();
    return status_;
}

void BufFile::Discard() {
    if (!isOpen()) return;
    // The path is copied first because the file must be closed before it is deleted.
    const std::string name = file_.path();
    file_.Close();
    Dos_DelFile(name);
}

std::size_t BufFile::BlockRead(std::span<char> buffer) {
    std::size_t count = 0;
    while (count < buffer.size()) {
        if (!Reaches(window_.size())) Fill();
        // Still empty after Fill: end of file or a failure.
        if (window_.empty()) break;
        const std::size_t piece =
            window_.copy(&buffer[count], buffer.size() - count, static_cast<std::size_t>(position_ - windowStart_));
        count += piece;
        position_ += static_cast<std::int64_t>(piece);
    }
    return count;
}

void BufFile::BlockWrite(std::span<const char> bytes) {
    while (!bytes.empty() && !Failed(status_)) {
        // The window may grow at its end, but must have no gap.
        if (!Reaches(std::min(window_.size() + 1, capacity_))) Fill();
        const auto at = static_cast<std::size_t>(position_ - windowStart_);
        const std::size_t piece = std::min(bytes.size(), capacity_ - at);
        window_.replace(at, piece, bytes.data(), piece);
        dirty_ = true;
        position_ += static_cast<std::int64_t>(piece);
        bytes = bytes.subspan(piece);
    }
}

MsgStatus BufFile::Flush() {
    // The mark is cleared even when writing fails, so the window is not written again.
    if (std::exchange(dirty_, false) && !Failed(status_)) status_ = MsgFile_BlockWrite(file_, window_, windowStart_);
    return status_;
}

std::int64_t BufFile::FileSize() const {
    // A file of 100 bytes with a changed window of 30 from offset 90 has 120.
    return std::max<std::int64_t>(file_.Size(), dirty_ ? windowStart_ + std::ssize(window_) : 0);
}

void BufFile::Fill() {
    window_ = Failed(Flush()) ? "" : MsgFile_ReadUpTo(file_, position_, static_cast<std::int64_t>(capacity_));
    windowStart_ = position_;
}

bool BufFile::Reaches(std::size_t windowLength) const {
    return position_ >= windowStart_ && std::cmp_less(position_ - windowStart_, windowLength);
}

}  // namespace vlm
