/*
 * Serves reads and writes of a file from one window of its bytes in memory. Written bytes wait in
 * the window, noted as dirty ranges, until a flush carries them to the file; so whatever moves,
 * replaces or empties the window has to flush first. Requests larger than the cache bypass the
 * window. Scrambling happens only on the way between window and file, so the window holds plain
 * bytes. Lines, copies and records are built on C_Read, C_Write and the same window.
 */
#include "foundation/io/cached_file.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/log/log.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxCacheSize = 65000;
constexpr std::size_t kLongestLine = 65520;
constexpr std::size_t kLongestShortLine = 253;
constexpr std::size_t kCopyPiece = 2048;
// Bounds the list when writes are scattered: before a 65th separate range is noted, the 64 are
// flushed.
constexpr std::size_t kMaxDirtyRanges = 64;

void LogError(const std::string& text) { Log_WriteUnit("VLM_RWCA", text, kKeepPlaceholders, 0, LogCategory::Error); }

}  // namespace

// Closing first writes out this object's own pending bytes, and the test for self-assignment keeps
// it from closing the very file it should keep. The fields are listed by hand, so a new one must
// be added here.
CachedFile& CachedFile::operator=(CachedFile&& other) noexcept {
    if (this == &other) return *this;
    C_Close();
    file_ = std::move(other.file_);
    options_ = other.options_;
    size_ = other.size_;
    position_ = other.position_;
    window_ = std::move(other.window_);
    windowStart_ = other.windowStart_;
    dirty_ = std::move(other.dirty_);
    maxLine_ = other.maxLine_;
    lineEnd_ = other.lineEnd_;
    scrambler_ = other.scrambler_;
    centerRead_ = other.centerRead_;
    locked_ = other.locked_;
    return *this;
}

// A failed flush goes unnoticed here. Who needs to know calls C_Close and looks at its result.
CachedFile::~CachedFile() { C_Close(); }

bool CachedFile::Open(std::string_view name, const CachedFileOptions& options) {
    C_Close();
    return C_OpenRW(name, options);
}

bool CachedFile::C_OpenRW(std::string_view name, const CachedFileOptions& options) {
    if (options.cacheSize == 0) {
        LogError("C_OpenRW: Out of memory to allocate buffer " + std::string(name));
        return false;
    }
    options_ = options;
    options_.cacheSize = std::min(options.cacheSize, kMaxCacheSize);
    C_SetMaxLine(options.maxLine);
    file_ = options.truncate ? Dos_Rewrite(name)
                             : Dos_ResetNew(name, options.readOnly ? FileAccess::ReadOnly : FileAccess::ReadWrite);
    size_ = Dos_FileSize(file_);
    return isOpen();
}

// The flush needs the file still open. If it fails, the pending bytes are given up all the same,
// and the result is the only sign of it. Scrambler, line end and centred reading are kept and
// apply to the next file opened with this object.
bool CachedFile::C_Close() {
    const bool flushed = !isOpen() || C_Flush();
    Dos_Close(file_);
    window_.clear();
    dirty_.clear();
    size_ = position_ = windowStart_ = 0;
    locked_ = false;
    return flushed;
}

bool CachedFile::CheckOpen(std::string_view operation) const {
    if (!isOpen()) LogError(std::string(operation) + ": Cache is not open");
    return isOpen();
}

// Gives all that the window holds from the position on, and an empty span when the position is not
// cached. With a window of 4096 bytes from 4096 on, position 5000 gives the last 3192 of them.
std::span<const char> CachedFile::CachedFrom(std::int64_t position) const {
    if (position < windowStart_ || position >= windowEnd()) return {};
    return std::span(window_).subspan(static_cast<std::size_t>(position - windowStart_));
}

// The scrambler is told the position in the file, so a piece can be treated on its own wherever it
// starts. Reading and writing use the same Apply, which must therefore undo itself at the same
// position.
bool CachedFile::ReadThrough(std::span<char> buffer, std::int64_t position) {
    if (!Share_ReadBytes(file_, buffer, position)) return false;
    if (scrambler_) scrambler_->Apply(buffer, position);
    return true;
}

bool CachedFile::WriteThrough(std::span<const char> bytes, std::int64_t position) {
    const WriteLock lock = options_.lockOnWrite ? WriteLock::WholeFile : WriteLock::None;
    if (!scrambler_) return Share_WriteBytes(file_, bytes, position, lock);
    // Scrambles a copy, because the bytes may be those of the window, which have to stay plain.
    std::vector<char> scrambled(bytes.begin(), bytes.end());
    scrambler_->Apply(scrambled, position);
    return Share_WriteBytes(file_, scrambled, position, lock);
}

bool CachedFile::C_ReadCache(std::int64_t position) {
    if (!CheckOpen("C_ReadCache") || !C_Flush()) return false;
    const auto cacheSize = static_cast<std::int64_t>(options_.cacheSize);
    if (centerRead_) position -= cacheSize / 2;
    // Near the end of the file the window starts earlier, so that it is still full: with 10000
    // bytes, a cache of 4096 and position 9000 it starts at 5904. If the load fails the window can
    // be emptied without loss, as everything was flushed above.
    if (LoadWindow(std::max<std::int64_t>(std::min(position, size_ - cacheSize), 0))) return true;
    window_.clear();
    return false;
}

// What the old window holds of the new one is not read again.
bool CachedFile::LoadWindow(std::int64_t start) {
    std::vector<char> fresh(std::min(options_.cacheSize, static_cast<std::size_t>(size_ - start)));
    const std::int64_t end = start + std::ssize(fresh);
    // The kept part is the overlap of both windows. From 0..4096 to 2952..7048 it is 2952..4096,
    // and only 4096..7048 is read. Without an overlap the clamps make it empty at one end of the
    // new window, and one of the two reads fetches everything.
    const std::int64_t keptStart = std::clamp(windowStart_, start, end);
    const std::int64_t keptEnd = window_.empty() ? keptStart : std::clamp(windowEnd(), keptStart, end);
    const auto part = [&](std::int64_t from, std::int64_t to) {
        return std::span(fresh).subspan(static_cast<std::size_t>(from - start), static_cast<std::size_t>(to - from));
    };
    std::copy_n(CachedFrom(keptStart).begin(), keptEnd - keptStart, part(keptStart, keptEnd).begin());
    if (!ReadThrough(part(start, keptStart), start) || !ReadThrough(part(keptEnd, end), keptEnd)) return false;
    // Replaced only after both reads succeeded, so fresh never becomes the window half filled.
    window_ = std::move(fresh);
    windowStart_ = start;
    return true;
}

std::optional<std::size_t> CachedFile::C_Read(std::span<char> buffer, std::int64_t position) {
    if (position < 0 || position >= size_) return std::nullopt;
    const std::size_t count = std::min(buffer.size(), static_cast<std::size_t>(size_ - position));
    // Each turn takes what the window has, or fetches more. With a cache of 4096 and the window
    // 0..4096, 1000 bytes from 3900 on take 196 from it; then the next window is loaded and gives
    // the other 804.
    for (auto rest = buffer.first(count); !rest.empty();) {
        std::size_t taken = rest.size();
        if (const auto cached = CachedFrom(position); !cached.empty()) {
            taken = std::min(taken, cached.size());
            std::copy_n(cached.begin(), taken, rest.begin());
        } else if (rest.size() > options_.cacheSize) {
            // The request may run over dirty bytes further on, so they must reach the file before
            // it is read directly. The last cacheSize bytes then become the window: 10000 bytes
            // read from 0 with a cache of 4096 leave a window that starts at 5904.
            if (!C_DropCache() || !ReadThrough(rest, position)) return std::nullopt;
            const auto tail = rest.last(options_.cacheSize);
            window_.assign(tail.begin(), tail.end());
            windowStart_ = position + std::ssize(rest) - std::ssize(tail);
        } else {
            if (!C_ReadCache(position)) return std::nullopt;
            continue;
        }
        rest = rest.subspan(taken);
        position += static_cast<std::int64_t>(taken);
    }
    position_ = position;
    return count;
}

bool CachedFile::ReadExactly(std::span<char> buffer, std::int64_t position) {
    // An empty buffer is answered here, since C_Read gives nothing at the end of the file even
    // when no bytes are asked for.
    return buffer.empty() || C_Read(buffer, position) == buffer.size();
}

bool CachedFile::C_Write(std::span<const char> bytes, std::int64_t position) {
    if (!CheckOpen("C_Write")) return false;
    const std::int64_t end = position + std::ssize(bytes);
    // A read-only file takes writes only when it was opened with truncate, which makes it anew.
    if (position < 0 || end > platform::kMaxFileSize || (options_.readOnly && !options_.truncate)) return false;
    if (!bytes.empty()) {
        // A block larger than the cache goes straight to the file. The window is dropped first, as
        // it could hold older bytes of the same place.
        const bool written = bytes.size() > options_.cacheSize ? C_DropCache() && WriteThrough(bytes, position)
                                                               : WriteIntoWindow(bytes, position);
        if (!written) return false;
        size_ = std::max(size_, end);
    }
    position_ = end;
    return true;
}

// A block that does not fit the window starts a new one, which holds nothing else and so needs no read.
bool CachedFile::WriteIntoWindow(std::span<const char> bytes, std::int64_t position) {
    const std::int64_t end = position + std::ssize(bytes);
    // The block may start right behind the window but not further on, as the gap would hold bytes
    // never read from the file. With 100 bytes cached from 0 on, a write at 100 extends the
    // window, and one at 200 starts a new one.
    const bool fits = position >= windowStart_ && position <= windowEnd() &&
                      end <= windowStart_ + static_cast<std::int64_t>(options_.cacheSize);
    if (!fits) {
        if (!C_DropCache()) return false;
        windowStart_ = position;
    }
    // Only the latest range is tried, which is enough to keep successive writes together: {100,
    // 200} and a write of 200..250 become {100, 250}. Overlap with an older range does no harm,
    // since a flush takes the present bytes of the window for both.
    if (!dirty_.empty() && position <= dirty_.back().end && end >= dirty_.back().start) {
        dirty_.back() = {std::min(dirty_.back().start, position), std::max(dirty_.back().end, end)};
    } else {
        if (dirty_.size() == kMaxDirtyRanges && !C_Flush()) return false;
        dirty_.push_back({position, end});
    }
    if (end > windowEnd()) window_.resize(static_cast<std::size_t>(end - windowStart_));
    std::ranges::copy(bytes, window_.begin() + (position - windowStart_));
    return true;
}

// Every range must lie inside the window. The list is cleared only when all were written; after a
// failure the next flush repeats them from the first, which writes the same bytes to the same
// places.
bool CachedFile::C_Flush() {
    for (const Range& range : dirty_) {
        const auto bytes = CachedFrom(range.start).first(static_cast<std::size_t>(range.end - range.start));
        if (!WriteThrough(bytes, range.start)) return false;
    }
    dirty_.clear();
    return true;
}

bool CachedFile::C_DropCache() {
    if (!C_Flush()) return false;
    window_.clear();
    return true;
}

void CachedFile::C_Seek(std::int64_t position) {
    if (position < 0) return;
    position_ = position;
    // The position just behind the window keeps it, so that appending goes on in the same window.
    if (position < windowStart_ || position > windowEnd()) C_DropCache();
}

std::int32_t CachedFile::C_UpdateSize() {
    size_ = Dos_FileSize(file_);
    // Bytes still waiting in the window may lie beyond the end of the file on disk: with 1000
    // bytes there and a dirty range up to 1200 the size is 1200.
    for (const Range& range : dirty_) size_ = std::max(size_, range.end);
    // The file has become shorter than the window, which would go on offering bytes that are gone.
    if (windowEnd() > size_) C_DropCache();
    return C_FileSize();
}

bool CachedFile::C_Truncate(std::int64_t position) {
    // Nothing dirty may remain, or a later flush would write behind the cut and lengthen the file
    // again.
    if (!C_DropCache()) return false;
    const bool cut = C_UpdateSize() == 0 || (Dos_Seek(file_, position) && Dos_Truncate(file_));
    position_ = windowStart_ = 0;
    C_UpdateSize();
    return cut;
}

bool CachedFile::C_Lock() {
    // Locks do not nest: a second call takes no further lock, and one C_Unlock releases it.
    if (!locked_) locked_ = Dos_LockFileSpace(file_, 1);
    return locked_;
}

void CachedFile::C_Unlock() {
    if (!locked_) return;
    // After a failure the data stays, and the next flush or the closing reports it.
    static_cast<void>(C_Flush());
    Dos_UnlockFileSpace(file_, 1);
    locked_ = false;
}

void CachedFile::C_SetMaxLine(std::size_t length) { maxLine_ = length == 0 ? kLongestLine : length; }

void CachedFile::C_SetLineEnd(std::string_view terminator) {
    // An empty terminator is ignored because ReadLine relies on the last character of lineEnd_.
    if (!terminator.empty()) lineEnd_ = terminator.substr(0, 2);
}

void CachedFile::C_SetScrambleKey(bool on, std::string_view keyText) {
    const auto scrambler = on ? std::optional(Scrambler(keyText)) : std::nullopt;
    if (scrambler == scrambler_) return;
    // Pending bytes have to go out under the old key, and the plain bytes in the window were made
    // with it. The same key again leaves the cache alone.
    C_DropCache();
    scrambler_ = scrambler;
}

// Searches the window for the last character of the line end and moves on window by window. line
// stops growing at maxLength while length goes on counting, so the rest of a long line is passed
// over. A last line without an end is still returned.
std::optional<std::string> CachedFile::ReadLine(std::size_t maxLength) {
    if (C_Eof()) return std::nullopt;
    std::string line;
    std::size_t length = 0;  // of the whole line, skipped characters included
    std::optional<char> previous;
    while (!C_Eof()) {
        if (CachedFrom(position_).empty() && !C_ReadCache(position_)) return std::nullopt;
        const std::span<const char> window = CachedFrom(position_);
        const std::string_view cached(window.data(), window.size());
        std::string_view run = cached.substr(0, cached.find(lineEnd_.back()));
        if (options_.acceptBareLf) run = run.substr(0, run.find('\n'));
        line += run.substr(0, maxLength - line.size());
        length += run.size();
        position_ += std::ssize(run);
        // Remembered across windows, since CR may be the last byte of one and LF the first of the
        // next.
        if (!run.empty()) previous = run.back();
        if (run.size() == cached.size()) continue;

        const char c = cached[run.size()];
        ++position_;
        if (c == lineEnd_.back() && (lineEnd_.size() == 1 || previous == lineEnd_.front())) {
            // Takes off the CR, which was collected as text: "AB" CR LF gives length 3, cut to 2.
            // With maxLength 2 the CR was never stored, and the minimum keeps both letters.
            line.resize(std::min(line.size(), length - (lineEnd_.size() - 1)));
            return line;
        }
        if (c == '\n' && options_.acceptBareLf) return line;
        // The character ended no line, such as an LF without CR before it, so it belongs to the
        // text.
        if (length++ < maxLength) line += c;
        previous = c;
    }
    return line;
}

std::optional<std::string> CachedFile::C_ReadLn() { return ReadLine(std::min(maxLine_, kLongestShortLine)); }

std::optional<std::string> CachedFile::C_ReadLnZ() { return ReadLine(maxLine_); }

bool CachedFile::C_WriteLn(std::string_view text, bool withLineEnd) {
    // The line end is added after the cut and does not count towards the limit.
    text = text.substr(0, std::min(maxLine_, kLongestShortLine));
    return withLineEnd ? C_WriteLnZ(text) : C_Write(text, position_);
}

bool CachedFile::C_WriteLnZ(std::string_view text) {
    const std::string line = std::string(text) + lineEnd_;
    return C_Write(line, position_);
}

bool CachedFile::C_CopyFrom(CachedFile& source, std::int64_t sourcePosition, std::int64_t count) {
    std::array<char, kCopyPiece> buffer{};
    // The source may be this very file, whose position the reads move.
    const std::int64_t start = position_;
    for (std::int64_t done = 0; done < count;) {
        const auto piece = std::span(buffer).first(std::min(kCopyPiece, static_cast<std::size_t>(count - done)));
        const auto read = source.C_Read(piece, sourcePosition + done);
        // A count that goes beyond the end of the source fails, but what was there has been copied
        // by then.
        if (!read || !C_Write(piece.first(*read), start + done)) return false;
        done += static_cast<std::int64_t>(*read);
    }
    return true;
}

bool CachedFile::C_AppendFile(std::string_view name) {
    if (!Dos_FileExists(name)) return true;
    CachedFile source;
    return source.Open(name, {.cacheSize = kCopyPiece, .readOnly = true}) && C_CopyFrom(source, 0, source.size_);
}

bool CachedRecFile::Open(std::string_view name, std::size_t recordLength, const CachedFileOptions& options) {
    recordLength_ = static_cast<std::int64_t>(recordLength);
    return CachedFile::Open(name, options);
}

bool CachedRecFile::ReadRec(std::span<char> buffer, std::int64_t number) {
    // Record 3 of 100 bytes lies at 300..399. In a file of 350 bytes only 50 of them can be read,
    // which counts as a failure.
    return ReadExactly(buffer.first(static_cast<std::size_t>(recordLength_)), number * recordLength_);
}

bool CachedRecFile::WriteRec(std::span<const char> bytes, std::int64_t number) {
    return C_Write(bytes.first(static_cast<std::size_t>(recordLength_)), number * recordLength_);
}

std::int32_t CachedRecFile::RecCount() const {
    // An incomplete record at the end is not counted: 350 bytes with a length of 100 make 3. The
    // length is 0 until Open has been called, and must not be divided by.
    return recordLength_ == 0 ? 0 : static_cast<std::int32_t>(C_FileSize() / recordLength_);
}

}  // namespace vlm
