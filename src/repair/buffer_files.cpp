/*
 * Reads a file through one movable block in memory and appends to another through a pending
 * string, so that a buffer of any size passes through in pieces. Source's callers take what Front
 * yields, advance by its length and ask again; Load moves the block when the wanted offset lies
 * outside it. Copy feeds those pieces to a Sink, whose bytes reach the file only at a flush.
 * Failures of reading, writing and closing are thrown as IoFailure. The free functions at the end
 * compare and measure paths and make text fit to show.
 */
#include "repair/buffer_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/codepage.h"

namespace vlm::repair {
namespace {

using platform::DosError;

constexpr std::int64_t kBlockSize = std::int64_t{128} * 1024;
// A repair steps back to the message before: a block begins a little ahead of what was asked for.
constexpr std::int64_t kLookBack = kBlockSize / 16;

}  // namespace

Source::Source(platform::File file) : file_(std::move(file)), size_(file_.Size()), block_(kBlockSize) {
    // The size has saturated, and the rest of the file would silently be lost.
    if (size_ == platform::kMaxFileSize) throw IoFailure{IoFailure::Kind::Read, DosError::ReadFault};
}

void Source::Load(std::int64_t offset) {
    // Offset 300000 loads from 291808 on, so a step back of up to 8192 bytes needs no new read.
    const std::int64_t from = std::max<std::int64_t>(offset - kLookBack, 0);
    const auto count = file_.ReadAt(from, block_);
    if (!count) throw IoFailure{IoFailure::Kind::Read, count.error()};
    loaded_ = {from, from + static_cast<std::int64_t>(*count)};
    // The size was taken at opening, so a file that has shrunk since ends up here. Front relies on
    // the throw: past it, the offset lies inside the block.
    if (offset >= loaded_.end) throw IoFailure{IoFailure::Kind::ShortRead, DosError::ReadFault};
}

void Source::AppendTo(std::string& text, Stretch stretch) {
    while (stretch.begin < stretch.end) {
        const std::string_view bytes = Front(stretch);
        // Appended before the next call of Front, which may reload the block under the view.
        text += bytes;
        stretch.begin += std::ssize(bytes);
    }
}

std::int64_t Source::FindLineEnd(std::int64_t offset, bool lfToo) {
    if (offset >= size_) return size_;
    Searched& known = lineEnds_[lfToo ? 1 : 0];
    if (offset >= known.from && offset <= known.end) return known.end;
    // In front of the known stretch, the search need only reach its beginning.
    const std::int64_t stop = offset < known.from ? known.from : size_;
    std::int64_t end = offset;
    for (bool found = false; end < stop && !found;) {
        for (const char c : Front({end, stop})) {
            if ((found = c == '\r' || (lfToo && c == '\n'))) break;
            ++end;
        }
    }
    // With 1000 to 5000 known, a search from 400 that meets no line end before 1000 answers 5000,
    // and 400 to 5000 becomes the known stretch.
    if (end == stop && stop == known.from) end = known.end;
    // The longest such stretch is kept, as a header's short lines are read between searches inside a long one.
    if (end - offset >= known.end - known.from) known = {offset, end};
    return end;
}

bool Source::IsUnchanged() const {
    const auto now = platform::File::OpenHost(file_.path(), platform::OpenMode::Read);
    return now && now->id() == file_.id() && now->Size() == size_;
}

void Source::Close() {
    if (const DosError error = file_.CloseChecked(); error != DosError::None)
        throw IoFailure{IoFailure::Kind::Close, error};
}

Sink::Sink(platform::File file) : file_(std::move(file)) { file_.Seek(file_.Size()); }

void Sink::Write(std::string_view bytes) {
    pending_ += bytes;
    if (std::ssize(pending_) >= kBlockSize) Flush();
}

void Sink::Copy(Source& source, Stretch stretch) {
    while (stretch.begin < stretch.end) {
        const std::string_view bytes = source.Front(stretch);
        Write(bytes);
        stretch.begin += std::ssize(bytes);
    }
}

void Sink::Flush() {
    const DosError error = pending_.empty() ? DosError::None : file_.Write(pending_);
    // Thrown before the clearing, so the pending bytes stay in memory when a write fails.
    if (error != DosError::None) throw IoFailure{IoFailure::Kind::Write, error};
    pending_.clear();
}

void Sink::Close() {
    Flush();
    if (const DosError error = file_.CloseChecked(); error != DosError::None)
        throw IoFailure{IoFailure::Kind::Close, error};
}

std::optional<std::string> TooLargeToRead(const std::string& path, const std::string& shownName) {
    std::error_code unknown;
    const auto size = std::filesystem::file_size(path, unknown);
    // A size that cannot be told, as of a missing file, is no refusal here.
    if (unknown || size < static_cast<std::uintmax_t>(platform::kMaxFileSize)) return std::nullopt;
    return "Datei " + shownName + " ist zu groß: " + std::to_string(size) + " Bytes, höchstens " +
           std::to_string(platform::kMaxFileSize - 1);
}

bool IsSameFile(const std::string& one, const std::string& other) {
    namespace fs = std::filesystem;
    std::error_code missing;
    const auto full = [&](const std::string& path) {
        return fs::weakly_canonical(fs::absolute(path, missing), missing);
    };
    // The first test finds one file under two names, as with hard links; the paths are compared
    // for files that do not exist yet.
    return !one.empty() && !other.empty() && (fs::equivalent(one, other, missing) || full(one) == full(other));
}

std::string Visible(std::string_view text) {
    std::string shown;
    for (const char c : text) shown += platform::Cp437Glyph(c);
    return shown;
}

std::string Harmless(std::string_view text) {
    constexpr char kDelete = '\x7F';
    constexpr char kCaretOffset = 0x40;
    std::string harmless;
    for (const char c : text) {
        // Without the cast, bytes from 80h on would count as control characters where char is
        // signed.
        if (static_cast<unsigned char>(c) < ' ' || c == kDelete) {
            harmless += '^';
            // Flipping this bit turns 1Bh into "[" and 7Fh into "?".
            harmless += static_cast<char>(c ^ kCaretOffset);
        } else {
            harmless += c;
        }
    }
    return harmless;
}

}  // namespace vlm::repair
