#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"
#include "platform/result.h"

namespace vlm::platform {

inline constexpr std::int32_t kMaxFileSize = 0x7FFFFFFF;

enum class OpenMode {
    Read,          // must exist
    ReadWrite,     // must exist
    OpenOrCreate,  // keeps what is there
    Create,        // empties what is there
    CreateNew,     // FileExists when the name is taken
};

// Tells one file from another, whatever its names.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// An open regular file, unbuffered. Every open shares the file with all others; region locks keep
// them apart. Locks are mandatory and belong to the handle: a read or write that meets the lock of
// another handle, also one of this process, fails with AccessDenied. Closing releases them.
class File {
public:
    File() = default;
    static Result<File> Open(std::string_view path, OpenMode mode);
    // For the stand-alone tools, which take the host's own paths.
    static Result<File> OpenHost(const std::string& hostPath, OpenMode mode);

    explicit operator bool() const { return static_cast<bool>(fd_); }
    const std::string& path() const { return path_; }
    FileId id() const { return id_; }
    void Close() { *this = File(); }
    // The same; a fault means that what was written may not all be stored.
    DosError CloseChecked();

    // Fewer bytes than asked for mean the end of the file.
    Result<std::size_t> ReadAt(std::int64_t offset, std::span<char> buffer) const;
    // All of it or an error; a failed write may have stored a part.
    DosError WriteAt(std::int64_t offset, std::span<const char> bytes);
    // At the end, in one step that other appenders cannot tear. A failed one is cut back.
    DosError Append(std::span<const char> bytes);

    // The same at the handle's position, which they advance.
    Result<std::size_t> Read(std::span<char> buffer);
    DosError Write(std::span<const char> bytes);
    void Seek(std::int64_t offset) { position_ = offset; }
    // Up to `length` bytes from the source's position to this handle's, which both advance; the host moves them
    // where it can. Counts as one write. Fewer bytes than asked for mean the end of the source.
    Result<std::size_t> CopyFrom(File& source, std::int64_t length);
    std::int64_t position() const { return position_; }

    // Saturates at kMaxFileSize; 0 for a closed file.
    std::int32_t Size() const;
    DosError Truncate(std::int64_t size);
    DosError Sync();
    DosError SetTime(std::int64_t localSeconds);

    // Never waits: LockViolation when any part is locked, by this handle too. The range may lie
    // beyond the end of the file, and Unlock must name exactly what Lock took. Handles opened for
    // reading only do not lock each other out.
    DosError Lock(std::int64_t offset, std::int64_t length);
    DosError Unlock(std::int64_t offset, std::int64_t length);
    // A lock that other shared ones do not refuse, for ranges that are never read or written.
    DosError LockShared(std::int64_t offset, std::int64_t length);
    // Whether another handle, in this process or another, holds a lock on any part of the range. When the
    // host cannot tell, it answers yes.
    bool IsLockedElsewhere(std::int64_t offset, std::int64_t length) const;

    // Saves a system call on every transfer, for files on which nobody ever takes a lock.
    void IgnoreLocks() { heedLocks_ = false; }

    // True once the file has lost its name: it was deleted, or another was renamed over it.
    bool IsStale() const;

private:
    struct Range {
        std::int64_t offset;
        std::int64_t length;
        bool operator==(const Range&) const = default;
    };
    DosError CheckAccess(Range range) const;
    DosError LockAs(std::int64_t offset, std::int64_t length, bool exclusive);

    Descriptor fd_;
    std::string path_;
    FileId id_;
    std::int64_t position_ = 0;
    std::vector<Range> locks_;
    bool writable_ = false;
    bool heedLocks_ = true;
};

Result<std::string> ReadWholeFile(std::string_view path);
DosError WriteWholeFile(std::string_view path, std::string_view bytes);
// Gives the host file `to` the mode and group of `from`, and its owner where this process may.
void CopyHostOwnerAndMode(const std::string& from, const std::string& to);

// A file's whole content, made ready beforehand, that a signal handler can put in place: Write allocates nothing and
// takes no lock, it only opens, writes, renames and closes, or deletes. Its room is sized once. Prepare and Clear
// must not run inside a signal handler; one that interrupts them writes what was prepared before.
class PreparedFile {
public:
    explicit PreparedFile(std::size_t capacity);
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;

    // The file's content, or none: then Write deletes it. False, with what was prepared before kept, when the path
    // has no host path or the bytes do not fit.
    [[nodiscard]] bool Prepare(std::string_view path, std::optional<std::span<const char>> bytes);
    // Write does nothing.
    void Clear();
    // Safe in a signal handler. Like WriteWholeFile, it writes a draft and renames it over the file.
    bool Write() const;

private:
    static constexpr std::size_t kMostHostPath = 4096;
    using HostName = std::array<char, kMostHostPath>;
    struct Slot {
        std::vector<char> bytes;
        std::size_t size = 0;
        bool deletes = false;
        HostName host{};
        HostName draft{};
    };

    bool TakePath(std::string_view path, Slot& slot);

    std::array<Slot, 2> slots_;
    std::string path_;
    HostName host_{};
    HostName draft_{};
    // The slot that Write takes, or none.
    volatile std::sig_atomic_t ready_ = -1;
};

}  // namespace vlm::platform
