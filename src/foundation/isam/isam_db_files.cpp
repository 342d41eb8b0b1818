// Making, opening and rebuilding the files of a database.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/semaphore.h"
#include "foundation/isam/engine.h"
#include "foundation/isam/engine_file.h"
#include "foundation/isam/format.h"
#include "foundation/isam/isam_db.h"
#include "foundation/isam/layer_support.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "platform/directory.h"
#include "platform/drives.h"
#include "platform/file.h"

namespace vlm {
namespace {

using isam::FileNames;
using platform::DosError;

constexpr std::chrono::seconds kSemaphorePatience{300};
constexpr std::string_view kTemporaryName = "PACK_TMP";
// NAME.D01 to NAME.D99: what the rebuilds of a damaged database left out.
constexpr int kMaxKeptCopies = 99;
constexpr unsigned char kDeletedMark = 1;

std::string SemaphoreOf(std::string_view name) { return "I-" + Dos_ExtractName(name); }
// Held while a port waits to make or rebuild a database, and until it is done.
std::string RequestOf(std::string_view name) { return "R-" + Dos_ExtractName(name); }

std::string PortText(std::optional<int> port) { return port ? "port " + std::to_string(*port) : "another program"; }

// Damage to the headers or the station file, which a rebuild from the records mends.
bool RebuildMends(IsamCode code) {
    using enum IsamCode;
    return code == RebuildNeeded || code == RecordTooShort || code == TooManyKeysInFile || code == BadPageSize ||
           code == BadKeyLengthInFile || code == JournalUnreadable;
}

void ReleaseSemaphore(const Board& board, std::string_view name) {
    if (!Semaphore_Set(board, SemaphoreOf(name), SemaphoreMode::Release)) {
        Log_Write("Isam-semaphore del error: " + Dos_ExtractName(name), 0, LogCategory::Error);
    }
}

bool Exists(const std::string& path) { return static_cast<bool>(platform::Stat(path)); }

void DeleteTemporaryFiles(const std::string& directory) {
    for (const std::string& file : platform::FindNames(directory + std::string(kTemporaryName) + "*.*")) {
        (void)platform::DeleteFile(directory + file);
    }
}

std::string ProgressText(std::int64_t permille) {
    const std::string digits = Str_LongToZeroText(permille, 4);
    return "Reorg: " + digits.substr(0, 3) + "." + digits.substr(3) + "%\r";
}

bool CommitFile(const std::string& path) {
    isam::EngineFile file;
    return file.Open(path, platform::OpenMode::ReadWrite) && file.Commit();
}

// Whenever this is interrupted, a whole data file is in place, and it has its own index or none.
bool SwapIn(const std::string& temporary, const std::string& name, bool hasIndex) {
    const FileNames from(temporary);
    const FileNames to(name);
    if (!CommitFile(from.data) || (hasIndex && !CommitFile(from.index))) return false;

    const std::string oldIndex = temporary + ".OLD";
    if (Exists(to.index) && platform::RenameFile(to.index, oldIndex) != DosError::None) return false;
    if (platform::ReplaceFile(from.data, to.data) != DosError::None) {
        (void)platform::RenameFile(oldIndex, to.index);
        return false;
    }
    for (const std::string& leftover : {to.stations, name + ".SAV", name + ".MSG"})
        (void)platform::DeleteFile(leftover);
    return (!hasIndex || platform::RenameFile(from.index, to.index) == DosError::None) &&
           platform::ReplaceFile(from.stations, to.stations) == DosError::None;
}

// The file of the database that this program may not open as `access` asks, or else its directory, where the
// station file could not be made.
std::string DeniedFile(const FileNames& files, platform::OpenMode access) {
    for (const std::string& path : {files.data, files.index, files.stations}) {
        const auto opened = platform::File::Open(path, access);
        if (!opened && opened.error() == DosError::AccessDenied) return path;
    }
    return Dos_ExtractDir(files.data);
}

bool AccessDenied() { return Isam_SaveStatus().dosError == static_cast<std::uint16_t>(DosError::AccessDenied); }

// For the sysop, after an open failed for good: which file, and what mends it.
void LogWhatToDo(IsamCode code, std::string_view name, IsamAccess access) {
    const FileNames files(name);
    const std::string base = Dos_ExtractName(name);
    if (code == IsamCode::DosError && AccessDenied()) {
        const bool reads = access == IsamAccess::ReadOnly;
        const std::string denied = DeniedFile(files, reads ? platform::OpenMode::Read : platform::OpenMode::ReadWrite);
        const auto host = platform::HostPath(denied);
        isam::LogError("OpenFile: " + denied + (reads ? " may not be read" : " may not be read and written") +
                       " by this program (access denied), so " + base + " cannot be opened");
        const std::string rights = denied.ends_with('\\') ? "u+rwx" : "u+rw";
        // The host's path comes last, where a long one is cut.
        isam::LogError("OpenFile: let the board's user " + std::string(reads ? "read" : "read and write") +
                       " it (chown, chmod " + rights + ") and the next open finds it: " + host.valueOr(denied));
        return;
    }
    switch (code) {
        case IsamCode::ReadBeyondEnd:
            isam::LogError("OpenFile: " + files.data + " holds no whole record, so " + base + " cannot be opened");
            isam::LogError("OpenFile: copy " + base + ".DAT back from a backup and delete " + base + ".IX, or delete " +
                           base + ".DAT, .IX and .DIA to begin empty");
            return;
        case IsamCode::DiskFull:
            isam::LogError("OpenFile: the disk of " + files.data + " is full: make room");
            return;
        default:
            isam::LogError("OpenFile: " + files.data +
                           " cannot be opened; it may have to be copied back from a backup");
            return;
    }
}

// A board has more ports than a database has station numbers.
IsamFileBlock* OpenForPort(std::string_view name, IsamOpenMode mode) {
    return Isam_OpenFile(name, mode, IsamWhenFull::JoinWithoutNumber);
}

}  // namespace

// The database that a rebuild fills: another's layout and keys under a temporary name.
class IsamDb::Copy final : public IsamDb {
public:
    Copy(const IsamDb& source, std::string name)
        : IsamDb(source.board_, std::move(name), source.recordLength(), 1), source_(source) {
        layout_ = source.layout_;
    }

private:
    std::string KeyOf(RecordBytes record, int keyNumber) const override { return source_.KeyText(record, keyNumber); }

    const IsamDb& source_;
};

// Ports that want to make or rebuild files queue at the semaphore of the temporary files. One that finds
// the work done when its turn comes need not wait for the database, which may stay open for hours.
std::optional<bool> IsamDb::Exclusively(const std::function<bool()>& stillNeeded, bool (IsamDb::*work)()) {
    const std::string turn = SemaphoreOf(kTemporaryName);
    if (!Semaphore_New(board_) || (!Semaphore_Set(board_, turn, SemaphoreMode::Exclusive) &&
                                   !Semaphore_Wait(board_, turn, SemaphoreMode::Exclusive, kSemaphorePatience))) {
        return std::nullopt;
    }
    std::optional<bool> done = !stillNeeded();
    if (!*done) {
        // Programs that keep the database open while they wait let go of it when they see this (KeepOpen).
        const SemaphoreGuard request(board_, RequestOf(name_), SemaphoreMode::Shared);
        if (Semaphore_Wait(board_, SemaphoreOf(name_), SemaphoreMode::Exclusive, kSemaphorePatience)) {
            done = (this->*work)();
            ReleaseSemaphore(board_, name_);
        } else {
            done.reset();
        }
    }
    ReleaseSemaphore(board_, kTemporaryName);
    return done;
}

bool IsamDb::Init() {
    const FileNames names(name_);
    const auto incomplete = [&] { return !Exists(names.data) || (layout_.keyCount > 0 && !Exists(names.index)); };
    return open_ || !incomplete() || Exclusively(incomplete, &IsamDb::CreateOrRebuild).value_or(false);
}

bool IsamDb::CreateOrRebuild() {
    if (!Exists(FileNames(name_).data)) return Create();
    isam::LogError("*.IX file not found, reorg database: " + name_);
    return Rebuild();
}

bool IsamDb::MakeDatabase() {
    return !open_ && Exclusively([] { return true; }, &IsamDb::Create).value_or(false);
}

bool IsamDb::Create() {
    Log_ShowLine("Making database: " + Dos_ExtractName(name_));
    return Checked(Isam_MakeFile(name_, layout_), "Create");
}

// Damage that a rebuild mends is reported as RebuildNeeded, and logged when `report` is set.
IsamFileBlock* IsamDb::OpenProbe(IsamOpenMode mode, bool report) const {
    IsamFileBlock* block = OpenForPort(name_, mode);
    if (block == nullptr) {
        if (IsamError() == IsamCode::RebuildNeeded || !RebuildMends(IsamError())) return nullptr;
        if (report) Isam_ReportError("OpenFile", *this);
        Isam_Fail(IsamCode::RebuildNeeded);
        return nullptr;
    }
    const std::size_t length = Isam_RecLenQuiet(block);
    const int keys = Isam_KeyCountQuiet(block);
    if (length == recordLength() && keys == layout_.keyCount) return block;
    if (report) {
        isam::LogError("OpenFile: the header of " + FileNames(name_).data + " names records of " +
                       std::to_string(length) + " bytes and " + std::to_string(keys) + " keys, in place of " +
                       std::to_string(recordLength()) + " and " + std::to_string(layout_.keyCount));
    }
    Isam_CloseFile(block);
    Isam_Fail(IsamCode::RebuildNeeded);
    return nullptr;
}

bool IsamDb::OpenBlock() {
    const IsamOpenMode mode{.readOnly = access_ == IsamAccess::ReadOnly};
    block_ = OpenProbe(mode, true);
    // A reader cannot make the station file of a new database; an open for writing does.
    if (IsamError() == IsamCode::StationFileUnusable && !Damaged()) block_ = OpenProbe(mode, true);
    return block_ != nullptr;
}

bool IsamDb::CloseBlock() {
    lockDepth_ = 0;
    globalLock_ = false;
    // The engine closes all databases when it stops.
    if (!Isam_IsStarted()) block_ = nullptr;
    const bool closed = block_ == nullptr || Checked(Isam_CloseFile(block_), "CloseFile");
    block_ = nullptr;
    return closed;
}

bool IsamDb::Damaged() const {
    IsamFileBlock* probe = OpenProbe({}, false);
    if (probe != nullptr) Isam_CloseFile(probe);
    return IsamError() == IsamCode::RebuildNeeded;
}

// Another port makes or rebuilds the database, or died while it did so; or the semaphores cannot be set at all.
bool IsamDb::Refused() {
    busy_ = true;
    const std::string base = Dos_ExtractName(name_);
    if (const std::optional<int> holder = Semaphore_LiveHolder(board_, SemaphoreOf(name_))) {
        isam::LogError("OpenFile: " + PortText(holder) + " makes or rebuilds the database: " + base);
    } else {
        isam::LogError("OpenFile: " + base + " cannot be opened, as its semaphore " + SemaphoreOf(name_) +
                       " cannot be set: while no program runs, delete " + board_.portData.portDir.str() +
                       "SEMAPHOR.DAT, which the next program makes anew");
    }
    return false;
}

bool IsamDb::OpenFile(IsamAccess access) {
    if (open_) return false;
    busy_ = false;
    // Whatever Init could not put right, the open reports.
    (void)Init();
    const auto announce = [&] { return Semaphore_Set(board_, SemaphoreOf(name_), SemaphoreMode::Shared); };
    if (!Semaphore_New(board_)) return false;
    if (!announce()) return Refused();

    access_ = access;
    bool opened = OpenBlock();
    if (!opened && IsamError() == IsamCode::RebuildNeeded) {
        // Two ports that both held on to the semaphore would wait for each other. The request comes first, so
        // that no port that keeps the database open takes the rebuild for its own meanwhile.
        (void)Semaphore_Set(board_, RequestOf(name_), SemaphoreMode::Shared);
        ReleaseSemaphore(board_, name_);
        const std::optional<bool> rebuilt = Exclusively([&] { return Damaged(); }, &IsamDb::Rebuild);
        (void)Semaphore_Set(board_, RequestOf(name_), SemaphoreMode::Release);
        if (!announce()) return Refused();
        opened = OpenBlock();
        // Ports that keep the database open may outlast the wait: then the rebuild comes at a later open.
        if (!opened && !rebuilt && IsamError() == IsamCode::RebuildNeeded) {
            Isam_ReportError("OpenFile", *this);
            isam::LogError("OpenFile: " + PortText(Semaphore_LiveHolder(board_, SemaphoreOf(name_))) +
                           " still has the database that needs a rebuild: " + Dos_ExtractName(name_));
            busy_ = open_ = true;
            return false;
        }
    }
    if (!Checked(opened, "OpenFile") && IsamErrorClass() > IsamClass::Busy) {
        LogWhatToDo(IsamError(), name_, access_);
    }
    open_ = true;
    return opened;
}

void IsamDb::CloseFile() {
    CloseBlock();
    if (open_) ReleaseSemaphore(board_, name_);
    open_ = false;
}

bool IsamDb::KeepOpen() {
    if (lockDepth_ > 0 || globalLock_) return true;
    if (const std::optional<int> asker = Semaphore_LiveHolder(board_, RequestOf(name_))) {
        if (open_) {
            isam::LogNote("Closed for " + PortText(asker) + ", which rebuilds it: " + Dos_ExtractName(name_));
            CloseFile();
        }
        busy_ = true;
        return false;
    }
    if (block_ != nullptr) {
        // A lock learns what the other stations have changed, and whether one of them died in the middle of it.
        if (Isam_ReadLockFile(block_)) (void)Isam_UnlockFile(block_);
        const bool damaged = Isam_IsDamaged(block_);
        Isam_ClearStatus();
        // With other holders it waits: the next port to open the database rebuilds it, and asks them to let go.
        if (!damaged || Semaphore_LiveHolder(board_, SemaphoreOf(name_))) return true;
        isam::LogError("A port died while it changed the database, which is rebuilt: " + Dos_ExtractName(name_));
    }
    CloseFile();
    if (OpenFile(access_)) return true;
    CloseFile();
    return false;
}

bool IsamDb::Reorg() {
    const bool wasOpen = open_;
    CloseFile();
    const bool rebuilt = Exclusively([] { return true; }, &IsamDb::Rebuild).value_or(false);
    return (!wasOpen || OpenFile(access_)) && rebuilt;
}

bool IsamDb::Rebuild() {
    const std::string directory = Dos_ExtractDir(name_);
    DeleteTemporaryFiles(directory);

    Copy copy(*this, directory + std::string(kTemporaryName));
    RecordTally tally;
    const bool copied = copy.Create() && copy.Checked(copy.OpenBlock(), "OpenFile") && copy.FileLockGlob() &&
                        CopyRecordsTo(copy, tally) && copy.FileUnlockGlob();
    const bool rebuilt =
        copy.CloseBlock() && copied && KeepWhatWasLeftOut(tally) && SwapIn(copy.name_, name_, layout_.keyCount > 0);
    if (!rebuilt) isam::LogError("Reorg failed, database: " + name_);
    DeleteTemporaryFiles(directory);
    return rebuilt;
}

// The records that a rebuild leaves out, but for those that were deleted, are there still in a copy of the file.
bool IsamDb::KeepWhatWasLeftOut(const RecordTally& tally) const {
    if (tally.kept == tally.held) return true;
    const FileNames files(name_);
    const std::string& data = files.data;
    const std::string stem = Dos_ExtractDir(name_) + Dos_ExtractName(name_) + ".D";
    std::string copy;
    for (int number = 1; number <= kMaxKeptCopies && copy.empty(); ++number) {
        const std::string candidate = stem + Str_LongToZeroText(number, 2);
        if (!Exists(candidate)) copy = candidate;
    }
    // An earlier copy may hold the only trace of its records.
    if (copy.empty()) {
        isam::LogError("Reorg: " + stem + "01 to " + stem + Str_LongToZeroText(kMaxKeptCopies, 2) +
                       " hold what earlier rebuilds left out, so " + data +
                       " stays as it is: move them away, and the next open rebuilds the database");
        return false;
    }
    if (!Dos_CopyFile(data, copy) || !CommitFile(copy)) return false;
    isam::LogError("Reorg: kept " + std::to_string(tally.kept) + " of the " + std::to_string(tally.held) +
                   " records that " + data + " held; the file as it was is " + copy + "; copy a backup back" +
                   (layout_.keyCount > 0 ? " and delete " + Dos_ExtractName(files.index) : "") +
                   " while no program has the database open");
    return true;
}

bool IsamDb::CopyRecordsTo(IsamDb& target, RecordTally& tally) const {
    constexpr std::int64_t kRecordsPerRead = 32;
    const std::int64_t length = layout_.recordLength;
    isam::EngineFile file;
    if (!Checked(file.Open(FileNames(name_).data, platform::OpenMode::Read), "Reorg")) return false;
    const std::int64_t last = file.Size() / length - 1;

    // The layout is the database's own; a header that names another one is damaged.
    isam::DataHeader header;
    if (last >= 0 && !Checked(file.Read(0, BytesOf(header)), "Reorg")) return false;
    if (last >= 0 && header.records.unitSize != length) {
        isam::LogError("Reorg: records of " + std::to_string(length) + " bytes read, the header said " +
                       std::to_string(header.records.unitSize.get()) + ", database: " + name_);
    }

    std::string batch;
    std::int64_t shown = -1;
    for (std::int64_t number = 1; number <= last; ++number) {
        const std::int64_t place = (number - 1) % kRecordsPerRead;
        if (place == 0) {
            batch.resize(static_cast<std::size_t>(std::min(kRecordsPerRead, last - number + 1) * length));
            if (!Checked(file.Read(number * length, batch), "Reorg")) return false;
        }
        const RecordBytes record = RecordBytes(batch).subspan(static_cast<std::size_t>(place * length), recordLength());
        // A deleted record is marked with 1; any other mark but 0 is damage.
        const auto mark = static_cast<unsigned char>(record[offsetof(IsamRecHead, deleted)]);
        if (mark != kDeletedMark) ++tally.held;
        if (!IsDeleted(record)) {
            if (target.Rec_WriteNew(record)) {
                ++tally.kept;
            } else if (IsamError() != IsamCode::EntryExists) {
                return false;
            } else {
                isam::LogError("Reorg: record " + std::to_string(number) +
                               " skipped, duplicate key, database: " + name_);
            }
        }
        if (const std::int64_t permille = number * 1000 / last; permille != shown) {
            Log_Show(ProgressText(permille));
            shown = permille;
        }
    }
    Log_ShowLine("");
    return true;
}

}  // namespace vlm
