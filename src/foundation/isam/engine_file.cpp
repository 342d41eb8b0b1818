/*
 * Wraps a platform file so that a failed call leaves its reason in the engine's status, and works
 * out the names of a database's files. Calls hand their result to Check, which turns a DOS error
 * into an IsamCode and records it with the DOS function. Transfers pass over region locks on a
 * handle from Open, but heed them on one from OpenHeedingLocks.
 */
#include "foundation/isam/engine_file.h"

#include <algorithm>
#include <utility>

#include "foundation/isam/status.h"

namespace vlm::isam {
namespace {

using platform::DosError;
using platform::Millis;
using platform::OpenMode;

// These numbers reach the caller as dosFunction in the status. Truncate has none of its own and
// reports as Write.
enum class DosCall : std::uint16_t {
    Create = 0x3C00,
    OpenRead = 0x3D00,
    OpenReadWrite = 0x3D02,
    Read = 0x3F00,
    Write = 0x4000,
    Lock = 0x5C00,
    Unlock = 0x5C01,
    Commit = 0x6800,
};

// Most locks are held for microseconds, so the pause between two tries starts short.
constexpr Millis kFirstLockPause{1};
constexpr Millis kLongestLockPause{64};

IsamCode CodeOf(DosError error) {
    switch (error) {
        case DosError::FileNotFound:
            return IsamCode::FileNotFound;
        case DosError::PathNotFound:
            return IsamCode::PathNotFound;
        case DosError::TooManyOpenFiles:
            return IsamCode::TooManyOpenFiles;
        case DosError::InvalidHandle:
            return IsamCode::InvalidHandle;
        case DosError::InvalidDrive:
            return IsamCode::DriveNotReady;
        case DosError::WriteFault:
            return IsamCode::DiskFull;
        // LockViolation ends up here too, so only dosError tells a refused lock from other
        // failures.
        default:
            return IsamCode::DosError;
    }
}

bool Check(DosCall call, DosError error) {
    if (error == DosError::None) return true;
    IsamStatus status = Isam_SaveStatus();
    status.code = CodeOf(error);
    // The first DOS error stays with its function: a later failure replaces the code but not the
    // cause.
    if (status.dosError == 0) {
        status.dosError = static_cast<std::uint16_t>(error);
        status.dosFunction = static_cast<std::uint16_t>(call);
    }
    Isam_RestoreStatus(status);
    return false;
}

std::string WithExtension(std::string_view path, std::string_view extension) {
    // Separators are searched for too, so that a dot in a directory name stays: "A.X" becomes
    // "A.DAT", but "D.X/T" becomes "D.X/T.DAT".
    const std::size_t last = path.find_last_of(".\\/");
    if (last != std::string_view::npos && path[last] == '.') path = path.substr(0, last);
    return std::string(path).append(".").append(extension);
}

}  // namespace

bool EngineFile::Open(std::string_view path, OpenMode mode) {
    auto opened = platform::File::Open(path, mode);
    if (!opened) {
        const DosCall call = mode == OpenMode::Read        ? DosCall::OpenRead
                             : mode == OpenMode::ReadWrite ? DosCall::OpenReadWrite
                                                           : DosCall::Create;
        return Check(call, opened.error());
    }
    file_ = std::move(*opened);
    file_.IgnoreLocks();
    return true;
}

bool EngineFile::OpenHeedingLocks(const EngineFile& other) {
    auto opened = platform::File::Open(other.file_.path(), OpenMode::Read);
    if (!opened) return Check(DosCall::OpenRead, opened.error());
    file_ = std::move(*opened);
    return true;
}

bool EngineFile::Read(std::int64_t offset, std::span<char> buffer) const {
    const auto count = file_.ReadAt(offset, buffer);
    if (!count) return Check(DosCall::Read, count.error());
    // A short count is no DOS error, so it gets a code of its own.
    return *count == buffer.size() || Isam_Fail(IsamCode::ReadBeyondEnd);
}

bool EngineFile::Write(std::int64_t offset, std::span<const char> bytes) {
    return Check(DosCall::Write, file_.WriteAt(offset, bytes));
}

bool EngineFile::Truncate(std::int64_t size) { return Check(DosCall::Write, file_.Truncate(size)); }

bool EngineFile::Commit() { return Check(DosCall::Commit, file_.Sync()) || Isam_Fail(IsamCode::FlushFailed); }

// Only a refusal is tried again; another error returns at once. A wait of 5 ms sleeps 1, 2 and 2
// ms and so makes four tries, the last one when the wait is used up. No wait means one try.
bool EngineFile::Lock(Region region, Millis wait, bool shared) {
    if (region.length == 0) return true;
    for (Millis pause = kFirstLockPause;; pause = std::min(2 * pause, kLongestLockPause)) {
        const DosError error =
            shared ? file_.LockShared(region.offset, region.length) : file_.Lock(region.offset, region.length);
        if (error != DosError::LockViolation || wait <= Millis::zero()) return Check(DosCall::Lock, error);
        platform::Sleep(std::min(pause, wait));
        wait -= pause;
    }
}

bool EngineFile::Unlock(Region region) {
    return region.length == 0 || Check(DosCall::Unlock, file_.Unlock(region.offset, region.length));
}

// Spaces go first, wherever they stand. "A.X ; B" gives A.DAT, A.DIA and B.IX: the station file
// takes its name from the data part.
FileNames::FileNames(std::string_view name) {
    std::string compact(name);
    std::erase(compact, ' ');
    const std::size_t separator = compact.find(';');
    const std::string dataPart = compact.substr(0, separator);
    data = WithExtension(dataPart, "DAT");
    stations = WithExtension(dataPart, "DIA");
    index = WithExtension(separator == std::string::npos ? compact : compact.substr(separator + 1), "IX");
}

}  // namespace vlm::isam
