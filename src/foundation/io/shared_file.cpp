/*
 * Opens, reads, writes and locks files that other ports may have open, and reports failure as
 * false or an empty result. The platform calls that can meet another port's lock are handed to
 * Perform as lambdas; it repeats them while they are refused, stores the final status and logs a
 * failure. Dos_LockRegion keeps the handle's count of locks, which Share_WriteBytes consults
 * before it takes one of its own.
 */
#include "foundation/io/shared_file.h"

#include <algorithm>
#include <chrono>

#include "foundation/io/dos_files.h"
#include "foundation/log/log.h"
#include "platform/clock.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;
using platform::DosError;
using platform::OpenMode;

// Locks are held for microseconds here, so the pauses start short and stay short: with long ones a
// port could miss every gap between the locks of busier ports.
constexpr platform::Millis kPatience = 30 * 200ms;
constexpr platform::Millis kFirstPause = 1ms;
constexpr platform::Millis kLongestPause = 20ms;

constexpr std::int64_t kWholeFile = platform::kMaxFileSize;

bool IsRefusal(DosError result) { return result == DosError::AccessDenied || result == DosError::LockViolation; }

// Repeats `attempt` while other ports are in its way, and logs a failure.
template <typename Attempt>
bool Perform(std::string_view operation, std::string_view name, Attempt attempt) {
    DosError result = attempt();
    platform::Millis pause = kFirstPause;
    // The pauses run 1, 2, 4, 8, 16 and then 20 ms, so a refusal that persists ends after 6011 ms
    // of pauses and 305 attempts. Any other error leaves the loop at once.
    for (auto waited = 0ms; IsRefusal(result) && waited < kPatience;) {
        platform::Sleep(pause);
        waited += pause;
        pause = std::min(2 * pause, kLongestPause);
        result = attempt();
    }
    // The status has to be stored before the log call, which reads it back through Dos_Status().
    if (Dos_SetStatus(result)) return true;
    Share_LogIoError(operation, name);
    return false;
}

// Reports a failure found here, not by the platform, with the usual status and log line. The
// reason must not be one that IsRefusal accepts, or Perform would wait out its whole patience on
// it.
bool Refuse(std::string_view operation, const SharedFile& file, DosError reason) {
    return Perform(operation, file.name(), [&] { return reason; });
}

// WriteOnly opens for reading as well.
OpenMode ModeForExisting(FileAccess access) {
    return access == FileAccess::ReadOnly ? OpenMode::Read : OpenMode::ReadWrite;
}

SharedFile OpenMaking(std::string_view operation, std::string_view name, OpenMode mode, FileAccess access) {
    SharedFile file = Share_Open(operation, name, mode);
    // The modes that make a file are not read-only, so a reader gets a second handle, opened while
    // the first still exists. If the first open failed, that empty result is returned and nothing
    // is opened again.
    return file && access == FileAccess::ReadOnly ? Share_Open(operation, name, OpenMode::Read) : std::move(file);
}

std::optional<std::size_t> ReadSome(std::string_view operation, SharedFile& file, std::span<char> buffer) {
    std::size_t count = 0;
    const bool done = Perform(operation, file.name(), [&] {
        const auto read = file.handle().Read(buffer);
        // Each attempt overwrites the count, so the last one decides.
        count = read.valueOr(0);
        return read.error();
    });
    return done ? std::optional(count) : std::nullopt;
}

bool ReadAll(std::string_view operation, SharedFile& file, std::span<char> buffer) {
    const auto count = ReadSome(operation, file, buffer);
    // A failed read has been logged already and stops at `count`. A short one carries no error yet
    // and gets one here: 4 bytes wanted at 69998 of a file of 70000 bring 2, which becomes
    // ReadFault.
    return count && (*count == buffer.size() || Refuse(operation, file, DosError::ReadFault));
}

bool WriteAll(std::string_view operation, SharedFile& file, std::span<const char> bytes) {
    return Perform(operation, file.name(), [&] { return file.handle().Write(bytes); });
}

// Goes through Dos_LockRegion and not straight to the handle, so that the lock is counted. The
// cast restores the error that Perform has to judge.
bool Lock(std::string_view operation, SharedFile& file, std::int64_t offset, std::int64_t length) {
    return Perform(operation, file.name(),
                   [&] { return static_cast<DosError>(Dos_LockRegion(file, RegionAction::Lock, offset, length)); });
}

}  // namespace

void Share_LogIoError(std::string_view operation, std::string_view name) {
    const std::string text = std::string(operation) + ": I/O-Error Nr.:" + std::to_string(Dos_Status()) +
                             " - File:" + std::string(name.substr(0, 80));
    Log_WriteUnit("VLM_IO", text, kKeepPlaceholders, 0, LogCategory::Dos);
}

SharedFile Share_Open(std::string_view operation, std::string_view name, OpenMode mode) {
    platform::File file;
    Perform(operation, name, [&] {
        auto opened = platform::File::Open(name, mode);
        // Without this step the file stays empty, so after a failure the result carries the name
        // but tests false.
        if (opened) file = std::move(*opened);
        return opened.error();
    });
    return {name, std::move(file)};
}

SharedFile Dos_Reset(std::string_view name, FileAccess access) {
    return Share_Open("Dos_Reset", name, ModeForExisting(access));
}

SharedFile Dos_Rewrite(std::string_view name, FileAccess access) {
    return OpenMaking("Dos_Rewrite", name, OpenMode::Create, access);
}

SharedFile Dos_ResetNew(std::string_view name, FileAccess access) {
    // A file that exists is opened for reading straight away, so a reader does not ask for write
    // access to it.
    if (access == FileAccess::ReadOnly && Dos_FileExists(name)) return Share_Open("Dos_ResetNew", name, OpenMode::Read);
    return OpenMaking("Dos_ResetNew", name, OpenMode::OpenOrCreate, access);
}

// The name is copied into the new object before the old one is overwritten, and the count of locks
// starts again at 0.
void Dos_Close(SharedFile& file) { file = SharedFile(file.name(), {}); }

std::int32_t Dos_FileSize(const SharedFile& file) { return file.handle().Size(); }

bool Dos_Seek(SharedFile& file, std::int64_t position) {
    // This leaves Dos_Status() as it was, unlike the closed file below.
    if (position < 0) return false;
    if (!file) return Refuse("Dos_Seek", file, DosError::InvalidHandle);
    file.handle().Seek(position);
    return true;
}

bool Dos_Truncate(SharedFile& file) {
    return Perform("Dos_Truncate", file.name(), [&] { return file.handle().Truncate(file.position()); });
}

bool Dos_Read(SharedFile& file, std::span<char> buffer) { return ReadAll("Dos_Read", file, buffer); }

bool Dos_Write(SharedFile& file, std::span<const char> bytes) { return WriteAll("Dos_Write", file, bytes); }

bool Dos_Append(SharedFile& file, std::span<const char> bytes) {
    return Perform("Dos_Write", file.name(), [&] { return file.handle().Append(bytes); });
}

std::optional<std::size_t> Dos_ReadSome(SharedFile& file, std::span<char> buffer) {
    return ReadSome("Dos_Read", file, buffer);
}

int Dos_LockRegion(SharedFile& file, RegionAction action, std::int64_t offset, std::int64_t length) {
    const bool locking = action == RegionAction::Lock;
    const DosError result = locking ? file.file_.Lock(offset, length) : file.file_.Unlock(offset, length);
    // A refused lock or a failed unlock leaves the count alone, so holdsLock() follows what was
    // granted.
    if (result == DosError::None) file.locksHeld_ += locking ? 1 : -1;
    return static_cast<int>(result);
}

bool Dos_LockFile(SharedFile& file) { return Lock("Dos_LockFile", file, 0, kWholeFile); }

void Dos_UnlockFile(SharedFile& file) { Dos_LockRegion(file, RegionAction::Unlock, 0, kWholeFile); }

bool Dos_LockFileSpace(SharedFile& file, std::int64_t length) {
    // The unlock has to name the same range as the lock, so both raise a length of 0 to 1.
    return Lock("Dos_LockFileSpace", file, 0, std::max<std::int64_t>(length, 1));
}

void Dos_UnlockFileSpace(SharedFile& file, std::int64_t length) {
    Dos_LockRegion(file, RegionAction::Unlock, 0, std::max<std::int64_t>(length, 1));
}

bool Dos_LockRecord(SharedFile& file, std::int64_t record, std::size_t recordSize) {
    const auto length = static_cast<std::int64_t>(recordSize);
    // Record 1 of size 2 covers bytes 2 and 3.
    return Lock("Dos_LockRecord", file, record * length, length);
}

void Dos_UnlockRecord(SharedFile& file, std::int64_t record, std::size_t recordSize) {
    const auto length = static_cast<std::int64_t>(recordSize);
    Dos_LockRegion(file, RegionAction::Unlock, record * length, length);
}

bool Share_ReadBytes(SharedFile& file, std::span<char> buffer, std::int64_t position) {
    // An empty buffer succeeds before the seek, whatever the position. kCurrentPosition fails in
    // the seek, without a log line.
    return buffer.empty() || (Dos_Seek(file, position) && ReadAll("Share_ReadBlock", file, buffer));
}

bool Share_WriteBytes(SharedFile& file, std::span<const char> bytes, std::int64_t position, WriteLock lock) {
    if (bytes.empty()) return true;
    // A lock on a single record counts too, since a range over the whole file would overlap it.
    // The unlock below is then skipped as well, so the caller's lock outlives the write.
    const bool locks = lock == WriteLock::WholeFile && !file.holdsLock();
    if (locks && !Dos_LockFileSpace(file, kWholeFile)) return false;
    // kCurrentPosition is tested first because Dos_Seek refuses -1. A failed write still goes on
    // to the unlock.
    const bool written =
        (position == kCurrentPosition || Dos_Seek(file, position)) && WriteAll("Share_WriteBlock", file, bytes);
    if (locks) Dos_UnlockFileSpace(file, kWholeFile);
    return written;
}

bool Share_ReadBlock(SharedFile& file, std::span<char> buffer, std::int64_t position) {
    if (buffer.size() > kMaxBlockSize) return Refuse("Share_ReadBlock", file, DosError::ReadFault);
    return Share_ReadBytes(file, buffer, position);
}

bool Share_WriteBlock(SharedFile& file, std::span<const char> bytes, std::int64_t position, WriteLock lock) {
    if (bytes.size() > kMaxBlockSize) return Refuse("Share_WriteBlock", file, DosError::WriteFault);
    // Share_WriteBytes would accept an empty block, so it is turned down here, without a log line.
    return !bytes.empty() && Share_WriteBytes(file, bytes, position, lock);
}

bool Share_ReadFileBlock(std::string_view name, std::span<char> buffer, std::int64_t position) {
    SharedFile file = Dos_Reset(name, FileAccess::ReadOnly);
    return file && Share_ReadBlock(file, buffer, position);
}

bool Share_WriteFileBlock(std::string_view name, std::span<const char> bytes, std::int64_t position, WriteLock lock) {
    SharedFile file = Dos_ResetNew(name);
    return file && Share_WriteBlock(file, bytes, position, lock);
}

}  // namespace vlm
