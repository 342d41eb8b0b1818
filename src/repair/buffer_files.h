// Reading and writing mail buffers of any size in little memory. All paths are the host's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace vlm::repair {

// Thrown by Source and Sink. No repair can go on after it.
struct IoFailure {
    enum class Kind { Read, ShortRead, Write, Close };
    Kind kind;
    platform::DosError error;
};

// From `begin` up to, but without, `end`.
struct Stretch {
    std::int64_t begin = 0;
    std::int64_t end = 0;
};

class Source {
public:
    explicit Source(platform::File file);

    std::int64_t size() const { return size_; }
    // Some of the stretch's first bytes, at least one unless it is empty. Valid until the next call.
    std::string_view Front(Stretch stretch) {
        if (stretch.begin >= stretch.end) return {};
        if (stretch.begin < loaded_.begin || stretch.begin >= loaded_.end) Load(stretch.begin);
        return {block_.data() + (stretch.begin - loaded_.begin),
                block_.data() + (std::min(stretch.end, loaded_.end) - loaded_.begin)};
    }
    // 0 at the end of the file.
    char At(std::int64_t offset) { return offset < size_ ? Front({offset, size_})[0] : '\0'; }
    void AppendTo(std::string& text, Stretch stretch);
    // Whether its name still holds the file that was opened, at the size read: nobody wrote to it or replaced it.
    bool IsUnchanged() const;
    void Close();

    // The offset of the first byte from `offset` on that is wanted, or the size.
    template <typename Predicate>
    std::int64_t Find(std::int64_t offset, Predicate wanted) {
        while (offset < size_) {
            for (const char c : Front({offset, size_})) {
                if (wanted(c)) return offset;
                ++offset;
            }
        }
        return size_;
    }
    // The offset of the first CR from `offset` on, or of a CR or LF where `lfToo`, or the size. The longest stretch
    // searched so far is known to hold none: a damaged buffer's long lines are read from many places inside them.
    std::int64_t FindLineEnd(std::int64_t offset, bool lfToo);

private:
    void Load(std::int64_t offset);

    // A stretch that holds no line end, and where its line ends.
    struct Searched {
        std::int64_t from = -1;
        std::int64_t end = -1;
    };

    platform::File file_;
    std::int64_t size_;
    std::vector<char> block_;
    Stretch loaded_;
    std::array<Searched, 2> lineEnds_;  // of CR alone, and of CR or LF
};

// Appends to a file. What was not flushed is lost with it.
class Sink {
public:
    explicit Sink(platform::File file);

    void Write(std::string_view bytes);
    void Copy(Source& source, Stretch stretch);
    void Flush();
    // Flushes first. Only a file closed without a fault holds all that was written.
    void Close();

private:
    platform::File file_;
    std::string pending_;
};

// Sizes of 2 GB and more cannot be told apart, and such a file would be read only in part: the words that refuse one,
// with its name as `shownName`, or nothing.
std::optional<std::string> TooLargeToRead(const std::string& path, const std::string& shownName);

// Also when the file does not exist yet.
bool IsSameFile(const std::string& one, const std::string& other);

// Code page 437 for a UTF-8 screen, with control characters as harmless glyphs.
std::string Visible(std::string_view text);
// Code page 437 for a log, which the sysop reads on a terminal too: each control byte (below 20h, and 7Fh) as a caret
// and the character 40h above it, ESC as "^[".
std::string Harmless(std::string_view text);

}  // namespace vlm::repair
