/*
 * Carries out DOS file operations on host files: opening, positioned transfers, appends, copies,
 * region locks and replacement from a signal handler. Path names become host paths first, then the
 * work runs on one descriptor. Locks are open-file-description locks, which the kernel ties to the
 * handle and not to the process. A transfer first marks its range through a Transit, then asks
 * CheckAccess whether another handle has a lock there, and then moves the bytes. LockAs goes the
 * other way round, taking the lock first and then waiting for transfers under way, so one of the
 * two sides notices the other.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "platform/host_names.h"
#include "platform/process.h"

namespace vlm::platform {
namespace {

constexpr mode_t kDataFileMode = 0660;
// Appenders queue at this byte, which no DOS offset plus length can reach.
constexpr std::int64_t kAppendTurnstile = std::int64_t{1} << 40;
// A range at offset 100 has its image at 2^41 + 100, so two images overlap exactly when their
// ranges do, and they lie above the turnstile byte at 2^40.
constexpr std::int64_t kTransitImage = std::int64_t{1} << 41;

// The default covers OpenOrCreate and Create alike. Create gets no O_TRUNC, because that would
// empty the file before the locks of other handles were looked at; OpenHost empties it through
// Truncate.
int FlagsOf(OpenMode mode) {
    switch (mode) {
        case OpenMode::Read:
            return O_RDONLY;
        case OpenMode::ReadWrite:
            return O_RDWR;
        case OpenMode::CreateNew:
            return O_RDWR | O_CREAT | O_EXCL;
        default:
            return O_RDWR | O_CREAT;
    }
}

struct flock Region(short type, std::int64_t offset, std::int64_t length) {
    // The braces zero l_pid, which the F_OFD commands require. A length of 0 would mean "to the
    // end, however far" to the kernel, so callers keep empty ranges away from here.
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = offset;
    region.l_len = length;
    return region;
}

bool SetLock(int fd, int command, struct flock region) {
    while (::fcntl(fd, command, &region) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Probing with a write lock finds shared and exclusive locks alike. The kernel leaves out locks
// taken through this same handle. If the query fails, the answer is "not locked".
bool IsLockedByOthers(int fd, std::int64_t offset, std::int64_t length) {
    struct flock probe = Region(F_WRLCK, offset, length);
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// Whether the range is not empty and lies within none of the handle's own locks.
template <typename Range>
bool IsUnguarded(const Range& range, const std::vector<Range>& locks) {
    // One single lock must cover the whole range. With an own lock on bytes 2 to 4, a range of 2
    // bytes at 3 is guarded (5 <= 5), but 2 bytes at 4 are not (6 > 5).
    return range.length > 0 && std::ranges::none_of(locks, [&](Range own) {
               return own.offset <= range.offset && range.offset + range.length <= own.offset + own.length;
           });
}

// The kernel's locks are advisory, so looking for one and moving the bytes are two steps. During both, a transfer
// holds the image of its range at kTransitImage, and whoever has just locked the range waits for it there.
class Transit {
public:
    // The image is a read lock, so transfers do not hold each other up. It is left out when the
    // handle's own lock covers the range, since that lock already keeps others away.
    template <typename Range>
    Transit(const Descriptor& fd, const Range& range, bool heedLocks, const std::vector<Range>& locks)
        : fd_(fd.get()),
          image_(Region(F_RDLCK, kTransitImage + range.offset, range.length)),
          held_(heedLocks && IsUnguarded(range, locks) && SetLock(fd_, F_OFD_SETLKW, image_)) {}
    Transit(const Transit&) = delete;
    Transit& operator=(const Transit&) = delete;
    ~Transit() {
        if (held_) SetLock(fd_, F_OFD_SETLK, Region(F_UNLCK, image_.l_start, image_.l_len));
    }

    static void AwaitAll(int fd, std::int64_t offset, std::int64_t length) {
        // The probe saves two calls in the usual case of no transfer. Otherwise the write lock is
        // granted once the read locks on the image are gone, and it is dropped at once, since
        // waiting was its whole purpose.
        if (!IsLockedByOthers(fd, kTransitImage + offset, length)) return;
        SetLock(fd, F_OFD_SETLKW, Region(F_WRLCK, kTransitImage + offset, length));
        SetLock(fd, F_OFD_SETLK, Region(F_UNLCK, kTransitImage + offset, length));
    }

private:
    // The order of these members matters: the initialiser of held_ already uses fd_ and image_ to
    // take the lock.
    int fd_;
    struct flock image_;
    bool held_;
};

}  // namespace

Result<File> File::Open(std::string_view path, OpenMode mode) {
    const auto host = HostPath(path);
    if (!host) return host.error();
    if (path.find_first_of("*?") != std::string_view::npos) return DosError::PathNotFound;
    auto file = OpenHost(*host, mode);
    // OpenHost stored the host's path; from here on path() and the fault hooks get the name that
    // the caller used.
    if (file) file->path_ = path;
    return file;
}

Result<File> File::OpenHost(const std::string& hostPath, OpenMode mode) {
    File file;
    const int flags = FlagsOf(mode);
    // Without O_NONBLOCK, a FIFO that an archive brought in would hang the port.
    file.fd_ = Descriptor(::open(hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kDataFileMode));
    if (!file.fd_) return errno == EEXIST ? DosError::FileExists : ErrorAt(hostPath);
    // open does not tell whether it made the file, so a mode with O_CREAT reports here even when
    // the name was there before.
    if ((flags & O_CREAT) != 0) NoteNameChange(hostPath);

    struct stat status {};
    file.writable_ = mode != OpenMode::Read;
    if (::fstat(file.fd_.get(), &status) != 0 || !S_ISREG(status.st_mode)) return DosError::AccessDenied;
    // A file without the owner's write bit counts as read-only, even where the host lets a
    // privileged process open it for writing.
    if (file.writable_ && (status.st_mode & S_IWUSR) == 0) return DosError::AccessDenied;
    file.path_ = hostPath;
    file.id_ = {status.st_dev, status.st_ino};
    // Emptying comes after the checks above and goes through Truncate, so a file on which another
    // handle holds a lock keeps its content and the open fails.
    if (mode == OpenMode::Create && status.st_size > 0) {
        if (const DosError error = file.Truncate(0); error != DosError::None) return error;
    }
    return file;
}

// Callers set up their Transit before this check. In the other order, a locker could come between
// the two, find no image to wait for and have the bytes change under its lock. An empty range
// passes once the handle is open and the offset is not negative.
DosError File::CheckAccess(Range range) const {
    if (!fd_) return DosError::InvalidHandle;
    if (range.offset < 0) return DosError::AccessDenied;
    const bool locked =
        heedLocks_ && IsUnguarded(range, locks_) && IsLockedByOthers(fd_.get(), range.offset, range.length);
    return locked ? DosError::AccessDenied : DosError::None;
}

Result<std::size_t> File::ReadAt(std::int64_t offset, std::span<char> buffer) const {
    const Range range{offset, std::ssize(buffer)};
    const Transit transit(fd_, range, heedLocks_, locks_);
    if (const DosError error = CheckAccess(range); error != DosError::None) return error;
    const ssize_t count = ::pread(fd_.get(), buffer.data(), buffer.size(), offset);
    if (count < 0) return DosError::ReadFault;
    return static_cast<std::size_t>(count);
}

DosError File::WriteAt(std::int64_t offset, std::span<const char> bytes) {
    const Range range{offset, std::ssize(bytes)};
    const Transit transit(fd_, range, heedLocks_, locks_);
    if (const DosError error = CheckAccess(range); error != DosError::None) return error;
    if (!writable_) return DosError::AccessDenied;
    const std::int64_t end = offset + std::ssize(bytes);
    // Asked once for a whole call and after the access checks, so a refused write does not use up
    // an injected fault. With FailsIfGrowing, 1 byte at offset 0 of a 3-byte file still goes
    // through, as its end, 1, is not beyond 3.
    const WriteFate fate = NextWrite(path_);
    if (end > kMaxFileSize || fate == WriteFate::Fails || (fate == WriteFate::FailsIfGrowing && end > Size())) {
        return DosError::WriteFault;
    }
    while (!bytes.empty()) {
        // The place follows from what is left: 6 bytes at offset 10 end at 16, and after a partial
        // write of 4 the next one starts at 16 - 2 = 14.
        const ssize_t count = ::pwrite(fd_.get(), bytes.data(), bytes.size(), end - std::ssize(bytes));
        if (count <= 0) return DosError::WriteFault;
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return DosError::None;
}

Result<std::size_t> File::CopyFrom(File& source, std::int64_t length) {
    if (!source.fd_) return DosError::InvalidHandle;
    // Cuts the length to what the source still has: from position 7 of 10 bytes, a request for 100
    // becomes 3, and a position past the end gives 0. lseek moves the kernel's own offset, which
    // no transfer here relies on.
    length = std::clamp<std::int64_t>(::lseek(source.fd_.get(), 0, SEEK_END) - source.position_, 0, length);
    const Range from{source.position_, length};
    const Range to{position_, length};
    const Transit reading(source.fd_, from, source.heedLocks_, source.locks_);
    const Transit writing(fd_, to, heedLocks_, locks_);
    if (const DosError error = source.CheckAccess(from); error != DosError::None) return error;
    if (const DosError error = CheckAccess(to); error != DosError::None) return error;
    // Nothing to copy is a success before the fault hook is asked, so it does not count as a
    // write.
    if (length == 0) return 0;
    if (!writable_) return DosError::AccessDenied;
    const WriteFate fate = NextWrite(path_);
    if (to.offset + length > kMaxFileSize || fate == WriteFate::Fails ||
        (fate == WriteFate::FailsIfGrowing && to.offset + length > Size())) {
        return DosError::WriteFault;
    }
    // Work goes on in local offsets, so after an error both handles keep the positions they had.
    loff_t in = from.offset;
    loff_t out = to.offset;
    for (std::int64_t left = length; left > 0;) {
        ssize_t count = ::copy_file_range(source.fd_.get(), &in, fd_.get(), &out, left, 0);
        if (count < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // Between file systems that cannot, the bytes pass through here.
            std::vector<char> block(std::min<std::int64_t>(left, 128 * 1024));
            count = ::pread(source.fd_.get(), block.data(), block.size(), in);
            if (count > 0 && ::pwrite(fd_.get(), block.data(), count, out) != count) return DosError::WriteFault;
            in += std::max<ssize_t>(count, 0);
            out += std::max<ssize_t>(count, 0);
        }
        if (count < 0) return DosError::WriteFault;
        // The source has become shorter since it was measured; the result then tells how much was
        // really copied.
        if (count == 0) break;
        left -= count;
    }
    source.position_ = in;
    position_ = out;
    return static_cast<std::size_t>(out - to.offset);
}

DosError File::Append(std::span<const char> bytes) {
    if (!fd_) return DosError::InvalidHandle;
    // Waits until other appenders have left. There is no early return between here and the release
    // below, so an error cannot leave the turnstile locked.
    if (!SetLock(fd_.get(), F_OFD_SETLKW, Region(F_WRLCK, kAppendTurnstile, 1))) return DosError::AccessDenied;
    // The end is known only once no holder of a lock can move it.
    const std::int32_t sizeBefore = Size();
    // Covers all that lies beyond the end, so a handle with a lock there makes the append fail,
    // and one that locks it now waits for the image.
    const Range tail{sizeBefore, kMaxFileSize - sizeBefore};
    const Transit transit(fd_, tail, heedLocks_, locks_);
    DosError error = CheckAccess(tail);
    // Measured again, because a lock holder may have written between the first look and the check.
    const std::int32_t size = Size();
    if (error == DosError::None) error = WriteAt(size, bytes);
    if (error == DosError::None) position_ = size + std::ssize(bytes);
    // Removes a part that was stored before the fault. At kMaxFileSize there was no room to store
    // anything, so there is nothing to cut.
    if (error == DosError::WriteFault && size < kMaxFileSize) static_cast<void>(Truncate(size));
    SetLock(fd_.get(), F_OFD_SETLK, Region(F_UNLCK, kAppendTurnstile, 1));
    return error;
}

Result<std::size_t> File::Read(std::span<char> buffer) {
    auto count = ReadAt(position_, buffer);
    if (count) position_ += static_cast<std::int64_t>(*count);
    return count;
}

DosError File::Write(std::span<const char> bytes) {
    const DosError error = WriteAt(position_, bytes);
    if (error == DosError::None) position_ += std::ssize(bytes);
    return error;
}

std::int32_t File::Size() const {
    // For a closed handle lseek gives -1, which becomes 0. A file of 5 GiB reports 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(::lseek(fd_.get(), 0, SEEK_END), 0, kMaxFileSize));
}

DosError File::Truncate(std::int64_t size) {
    // The range is the part that gets cut off: going from 10 bytes to 4 checks 6 bytes at 4. When
    // the file grows, the length is negative and no lock is looked for.
    const Range range{size, Size() - size};
    const Transit transit(fd_, range, heedLocks_, locks_);
    if (const DosError error = CheckAccess(range); error != DosError::None) return error;
    if (!writable_) return DosError::AccessDenied;
    NextNameChange(path_);
    return ::ftruncate(fd_.get(), size) == 0 ? DosError::None : DosError::WriteFault;
}

DosError File::CloseChecked() {
    // Both are copied first, because the assignment below wipes them and the fault hook still
    // needs them.
    const bool written = writable_;
    const std::string path = path_;
    const bool closed = fd_.Close();
    *this = File();
    return closed && !(written && NextCloseFails(path)) ? DosError::None : DosError::WriteFault;
}

DosError File::Sync() { return ::fdatasync(fd_.get()) == 0 ? DosError::None : DosError::WriteFault; }

DosError File::SetTime(std::int64_t localSeconds) {
    const timespec time{LocalToUnix(localSeconds), 0};
    const std::array times{time, time};
    return ::futimens(fd_.get(), times.data()) == 0 ? DosError::None : DosError::AccessDenied;
}

// The kernel grants a write lock only on a descriptor open for writing, so a read-only handle
// takes a shared one.
DosError File::Lock(std::int64_t offset, std::int64_t length) { return LockAs(offset, length, writable_); }

DosError File::LockShared(std::int64_t offset, std::int64_t length) { return LockAs(offset, length, false); }

// Unlike IsLockedByOthers, this takes a failed query, and also a closed handle, for a lock.
bool File::IsLockedElsewhere(std::int64_t offset, std::int64_t length) const {
    struct flock probe = Region(F_WRLCK, offset, length);
    return !fd_ || ::fcntl(fd_.get(), F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
}

DosError File::LockAs(std::int64_t offset, std::int64_t length, bool exclusive) {
    if (!fd_) return DosError::InvalidHandle;
    if (length == 0) return DosError::None;
    // The kernel would merge two locks of one handle, and the first Unlock would drop both.
    const auto overlaps = [&](Range own) { return own.offset < offset + length && offset < own.offset + own.length; };
    if (offset < 0 || length < 0 || std::ranges::any_of(locks_, overlaps) ||
        !SetLock(fd_.get(), F_OFD_SETLK, Region(exclusive ? F_WRLCK : F_RDLCK, offset, length))) {
        return DosError::LockViolation;
    }
    locks_.push_back({offset, length});
    // The lock is in force by now, so later transfers are refused and only those already under way
    // remain to be waited for. A shared lock does not wait for them.
    if (exclusive) Transit::AwaitAll(fd_.get(), offset, length);
    return DosError::None;
}

DosError File::Unlock(std::int64_t offset, std::int64_t length) {
    if (length == 0) return DosError::None;
    // The pair must match exactly: after Lock(2, 3), Unlock(2, 2) fails and releases nothing. At
    // most one entry can match, as LockAs refuses overlaps.
    const bool released = std::erase(locks_, Range{offset, length}) > 0 &&
                          SetLock(fd_.get(), F_OFD_SETLK, Region(F_UNLCK, offset, length));
    return released ? DosError::None : DosError::LockViolation;
}

// Goes by the link count, so a file that still has another hard link is not stale. A failed fstat
// counts as stale.
bool File::IsStale() const {
    struct stat status {};
    return ::fstat(fd_.get(), &status) != 0 || status.st_nlink == 0;
}

Result<std::string> ReadWholeFile(std::string_view path) {
    const auto file = File::Open(path, OpenMode::Read);
    if (!file) return file.error();
    std::string bytes(static_cast<std::size_t>(file->Size()), '\0');
    const auto count = file->ReadAt(0, bytes);
    if (!count) return count.error();
    // The file may have shrunk between Size and the read.
    bytes.resize(*count);
    return bytes;
}

// Works on the file itself: Create empties it, then Write fills it, so a failed write can leave it
// empty or in part.
DosError WriteWholeFile(std::string_view path, std::string_view bytes) {
    auto file = File::Open(path, OpenMode::Create);
    return file ? file->Write(bytes) : file.error();
}

PreparedFile::PreparedFile(std::size_t capacity) {
    for (Slot& slot : slots_) slot.bytes.resize(capacity);
}

// The host names are looked up once for each path: the look-up allocates.
bool PreparedFile::TakePath(std::string_view path, Slot& slot) {
    if (path != path_) {
        const auto host = HostPath(path);
        const std::string draft = host ? *host + "~" + std::to_string(ProcessId()) : std::string();
        // The draft must be shorter than the array, so that a zero is left to end it; the host
        // name is shorter still. Returning before path_ changes keeps the remembered names matched
        // to their path.
        if (!host || draft.size() >= kMostHostPath) return false;
        path_ = path;
        host_.fill(0);
        draft_.fill(0);
        std::ranges::copy(*host, host_.begin());
        std::ranges::copy(draft, draft_.begin());
    }
    slot.host = host_;
    slot.draft = draft_;
    return true;
}

bool PreparedFile::Prepare(std::string_view path, std::optional<std::span<const char>> bytes) {
    // Fills the slot that Write is not using: 1 while slot 0 is ready, otherwise 0. A handler that
    // interrupts the filling, or a later failure, still finds the earlier slot untouched.
    Slot& slot = slots_[ready_ == 0 ? 1 : 0];
    if (bytes && bytes->size() > slot.bytes.size()) return false;
    if (!TakePath(path, slot)) return false;
    slot.deletes = !bytes;
    slot.size = bytes ? bytes->size() : 0;
    if (bytes) std::ranges::copy(*bytes, slot.bytes.begin());
    // The slot is whole before a handler can take it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ready_ = static_cast<std::sig_atomic_t>(&slot - slots_.data());
    return true;
}

void PreparedFile::Clear() { ready_ = -1; }

bool PreparedFile::Write() const {
    // Read once, so that the test and the index use the same value.
    const std::sig_atomic_t ready = ready_;
    if (ready < 0) return true;
    const Slot& slot = slots_[static_cast<std::size_t>(ready)];
    // A file that is already gone counts as deleted, so a second Write succeeds too.
    if (slot.deletes) return ::unlink(slot.host.data()) == 0 || errno == ENOENT;

    const int fd = ::open(slot.draft.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, kDataFileMode);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < slot.size) {
        const ssize_t result = ::write(fd, slot.bytes.data() + written, slot.size - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) break;
        written += static_cast<std::size_t>(result);
    }
    // close stands first so that it also runs after a short write; the other way round, && would
    // skip it and leave the descriptor open.
    const bool whole = ::close(fd) == 0 && written == slot.size;
    // The rename swaps the whole file in at one stroke. Until then the old content stays under its
    // name, and a failure removes just the draft.
    if (whole && ::rename(slot.draft.data(), slot.host.data()) == 0) return true;
    ::unlink(slot.draft.data());
    return false;
}

void CopyHostOwnerAndMode(const std::string& from, const std::string& to) {
    struct stat was {};
    if (::stat(from.c_str(), &was) != 0) return;
    // When the owner may not be changed, -1 keeps it and sets the group alone. The mode comes
    // last, because chown can clear the set-user-ID and set-group-ID bits.
    if (::chown(to.c_str(), was.st_uid, was.st_gid) != 0) (void)::chown(to.c_str(), static_cast<uid_t>(-1), was.st_gid);
    (void)::chmod(to.c_str(), was.st_mode & 07777);
}

}  // namespace vlm::platform
