// Files that several ports have open at once. An operation that meets another port's lock is tried
// again for about six seconds. Every failure is logged here, and leaves its number in Dos_Status().
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file.h"

namespace vlm {

enum class FileAccess { ReadOnly, WriteOnly, ReadWrite };

enum class RegionAction { Lock, Unlock };

// An open file with its name and a current position, or no file. Closing it releases its locks.
class SharedFile {
public:
    SharedFile() = default;
    SharedFile(std::string_view name, platform::File file) : file_(std::move(file)), name_(name) {}

    explicit operator bool() const { return static_cast<bool>(file_); }
    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }  // after the file was renamed
    std::int64_t position() const { return file_.position(); }
    bool holdsLock() const { return locksHeld_ > 0; }

    // The open file, for what this folder does not offer.
    platform::File& handle() { return file_; }
    const platform::File& handle() const { return file_; }

private:
    friend int Dos_LockRegion(SharedFile& file, RegionAction action, std::int64_t offset, std::int64_t length);

    platform::File file_;
    std::string name_;
    int locksHeld_ = 0;
};

// Opens a file that exists.
[[nodiscard]] SharedFile Dos_Reset(std::string_view name, FileAccess access = FileAccess::ReadWrite);

// Makes the file, or empties it.
[[nodiscard]] SharedFile Dos_Rewrite(std::string_view name, FileAccess access = FileAccess::ReadWrite);

// Opens the file, and makes it if it is missing.
[[nodiscard]] SharedFile Dos_ResetNew(std::string_view name, FileAccess access = FileAccess::ReadWrite);

// Any of these, with failures logged under the name of the caller's own operation.
[[nodiscard]] SharedFile Share_Open(std::string_view operation, std::string_view name, platform::OpenMode mode);

void Dos_Close(SharedFile& file);

// At most 2^31-1; 0 for a closed file.
std::int32_t Dos_FileSize(const SharedFile& file);

// Positions count bytes. A negative one gives false without a log line.
[[nodiscard]] bool Dos_Seek(SharedFile& file, std::int64_t position);

// Cuts the file at the current position.
[[nodiscard]] bool Dos_Truncate(SharedFile& file);

// Move all of the bytes at the current position, however many they are, and advance it.
[[nodiscard]] bool Dos_Read(SharedFile& file, std::span<char> buffer);
[[nodiscard]] bool Dos_Write(SharedFile& file, std::span<const char> bytes);

// Writes at the end of the file in one step, which other ports that append cannot tear.
[[nodiscard]] bool Dos_Append(SharedFile& file, std::span<const char> bytes);

// Like Dos_Read, but the end of the file is no failure: the result is the number of bytes read.
[[nodiscard]] std::optional<std::size_t> Dos_ReadSome(SharedFile& file, std::span<char> buffer);

// Locks keep other handles from locking, reading and writing the range, also beyond the end of the
// file. The ranges that one handle holds must not overlap.

// One attempt, not logged: 0 or the DOS error.
int Dos_LockRegion(SharedFile& file, RegionAction action, std::int64_t offset, std::int64_t length);

// The whole file, however far it grows meanwhile.
[[nodiscard]] bool Dos_LockFile(SharedFile& file);
void Dos_UnlockFile(SharedFile& file);

// The first `length` bytes, at least one.
[[nodiscard]] bool Dos_LockFileSpace(SharedFile& file, std::int64_t length);
void Dos_UnlockFileSpace(SharedFile& file, std::int64_t length);

// Records count from 0.
[[nodiscard]] bool Dos_LockRecord(SharedFile& file, std::int64_t record, std::size_t recordSize);
void Dos_UnlockRecord(SharedFile& file, std::int64_t record, std::size_t recordSize);

// Blocks: a larger one is refused, and so is writing an empty one.
inline constexpr std::size_t kMaxBlockSize = 65535;
inline constexpr std::int64_t kCurrentPosition = -1;  // for writing only

// Whether the file is locked during a write. A handle that holds a lock already takes no further one.
enum class WriteLock { None, WholeFile };

[[nodiscard]] bool Share_ReadBlock(SharedFile& file, std::span<char> buffer, std::int64_t position);
[[nodiscard]] bool Share_WriteBlock(SharedFile& file, std::span<const char> bytes, std::int64_t position,
                                    WriteLock lock = WriteLock::None);

// The same for any number of bytes, none included.
[[nodiscard]] bool Share_ReadBytes(SharedFile& file, std::span<char> buffer, std::int64_t position);
[[nodiscard]] bool Share_WriteBytes(SharedFile& file, std::span<const char> bytes, std::int64_t position,
                                    WriteLock lock = WriteLock::None);

// A block by the file's name. Writing makes a missing file.
[[nodiscard]] bool Share_ReadFileBlock(std::string_view name, std::span<char> buffer, std::int64_t position);
[[nodiscard]] bool Share_WriteFileBlock(std::string_view name, std::span<const char> bytes, std::int64_t position,
                                        WriteLock lock = WriteLock::None);

// Logs Dos_Status() as a failure of `operation` under VLM_IO.
void Share_LogIoError(std::string_view operation, std::string_view name);

// Whether files can be shared and locked, which they always can here.
constexpr bool Dos_ShareLoaded() { return true; }

}  // namespace vlm
