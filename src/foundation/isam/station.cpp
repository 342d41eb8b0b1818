/*
 * Coordinates the stations that share a database, through byte locks on a station file and a table
 * in it with one slot of change bits per station. OpenStation examines that file under the open
 * lock, has a leftover journal undone and claims a station number. TakeReadLock and TakeWriteLock
 * lead to CatchUp, which reloads the parts named in the station's own slot, or recovers when the
 * table is not in place. Journal and table begin at the same offset, so a missing table tag points
 * to an interrupted change. ReleaseLock finishes its writing before it gives up a write lock.
 */
#include "foundation/isam/station.h"

#include <algorithm>
#include <cstddef>

#include "foundation/isam/file_block.h"
#include "foundation/isam/journal.h"
#include "foundation/isam/status.h"
#include "platform/directory.h"
#include "platform/process.h"

namespace vlm::isam {
namespace {

using platform::DosError;
using platform::Millis;
using platform::OpenMode;

constexpr Millis kSlotWait{768};
// Four slot waits, 3072 in all: a writer has to outwait the readers of every slot, a reader needs
// one byte.
constexpr Millis kTableWait = 4 * kSlotWait;
// Includes the change marker for every permitted key count: with two keys at most, the highest
// marker is 1 << 3.
constexpr Byte kAllChanged = 0xFF;
constexpr int kNoStationNumber = 0;

// It lies inside the table, so nobody opens the database while another station writes.
constexpr Region kOpenLock{kSlotsOffset, 1};
// Stations without a number read under a shared lock of this byte, which the writer takes as well. Slot 0 would
// be the open lock, and would let them read only one at a time.
constexpr Region kReaderGate{platform::kMaxFileSize - kMaxStations - 1, 1};

enum class TableState { Missing, Fresh, InOrder, Damaged };

int StationCount(const IsamFileBlock& block) { return block.singleUser ? 0 : kMaxStations; }

// Slot 0 is counted even for a single user, whose table ends one byte past kSlotsOffset.
std::span<char> UsedBytes(const IsamFileBlock& block, StationTable& table) {
    return BytesOf(table).first(static_cast<std::size_t>(kSlotsOffset + StationCount(block) + 1));
}

Region Slots(int first, int last) { return {kSlotsOffset + first, last - first + 1}; }
Region OwnSlot(const IsamFileBlock& block) { return Slots(block.net->station, block.net->station); }
Region WholeTable() { return Slots(0, kMaxStations); }
// One byte per number at the far end of the offsets, clear of the table. The lowest of them lies
// directly above kReaderGate.
Region StationNumberLock(int station) { return {platform::kMaxFileSize - station, 1}; }

bool UsesLocks(const IsamFileBlock& block) { return block.locking() && !block.mode.unlockedRead; }

bool Lock(IsamFileBlock& block, Region region, Millis wait = {}, bool shared = false) {
    return !UsesLocks(block) || block.stationFile.Lock(region, wait, shared);
}

bool Numbered(const IsamFileBlock& block) { return block.net->station != kNoStationNumber; }
Region ReadRegion(const IsamFileBlock& block) { return Numbered(block) ? OwnSlot(block) : kReaderGate; }

bool Unlock(IsamFileBlock& block, Region region) { return !UsesLocks(block) || block.stationFile.Unlock(region); }

// The bit above those of the parts, which tells that the slot reports a change at all. With two
// keys it is 1 << 3, or 8.
Byte ChangeMarker(const IsamFileBlock& block) { return static_cast<Byte>(1U << (block.keyCount() + 1)); }

// `changes` must name every part: what the slots held before is overwritten.
bool WriteTable(IsamFileBlock& block, Byte changes) {
    StationTable table{.tag = kStationTableTag};
    std::fill(table.slots.begin() + 1, table.slots.end(), changes);
    // This station made the change itself and has nothing to read again.
    table.slots[static_cast<std::size_t>(block.net->station)] = 0;
    return block.stationFile.Write(kJournalStart, UsedBytes(block, table).subspan(kJournalStart));
}

bool ReloadParts(IsamFileBlock& block, Byte changes) {
    // Stays set when a part fails to load, so that the next CatchUp reloads everything, whatever
    // the slot says by then.
    block.net->reloadAll = true;
    for (int part = kDataPart; part <= block.keyCount(); ++part) {
        if ((changes & (1U << part)) != 0 && !block.Reload(part)) return false;
    }
    block.net->reloadAll = false;
    return true;
}

// The caller holds all slots.
bool Recover(IsamFileBlock& block) {
    // The table comes last because it overwrites the start of the journal. If an earlier step
    // fails, the next station still finds the journal.
    return UndoJournal(block) && ReloadParts(block, kAllChanged) && WriteTable(block, kAllChanged);
}

bool RecoverAsReader(IsamFileBlock& block) {
    // Others may read beside it; a station with a number undoes the journal.
    if (!Numbered(block)) return Isam_Fail(IsamCode::WriteLockRefused);
    // TakeReadLock already holds the station's own slot, so the others are taken in two pieces
    // around it: for station 3, slots 0 to 2 and those from 4 on. No wait is asked for, since two
    // readers that both try this hold slots that the other needs.
    const Region below = Slots(0, block.net->station - 1);
    const Region above = Slots(block.net->station + 1, kMaxStations);
    if (!Lock(block, below)) return Isam_Fail(IsamCode::WriteLockRefused);
    if (!Lock(block, above)) {
        Unlock(block, below);
        return Isam_Fail(IsamCode::WriteLockRefused);
    }
    const bool recovered = Recover(block);
    const bool released = Unlock(block, above);
    // Unlock stands first, so that an earlier failure does not keep these slots locked.
    return Unlock(block, below) && released && recovered;
}

// Brings headers and pages up to date after a lock was granted.
bool CatchUp(IsamFileBlock& block, bool (*recover)(IsamFileBlock&)) {
    StationTable table;
    if (!block.stationFile.Read(0, UsedBytes(block, table)) || table.tag != kStationTableTag) {
        // A DosError ends the attempt. Anything else, such as a wrong tag, counts as an
        // interrupted change.
        if (IsamError() == IsamCode::DosError) return false;
        Isam_ClearStatus();
        return recover(block);
    }
    // Without a number there is no slot to tell what changed, so every new lock reloads
    // everything.
    if (block.locking() && block.net->station == kNoStationNumber) return ReloadParts(block, kAllChanged);
    const Byte changes = block.net->reloadAll ? kAllChanged : table.slots[static_cast<std::size_t>(block.net->station)];
    if ((changes & ChangeMarker(block)) == 0) return true;

    const Byte nothing = 0;
    // The slot is cleared only after the reload, so a failure leaves the changes on record. A
    // read-only station cannot clear it and reloads the same parts at its next lock.
    return ReloadParts(block, changes) &&
           (block.mode.readOnly || block.stationFile.Write(OwnSlot(block).offset, BytesOf(nothing)));
}

bool ReleaseWriteLock(IsamFileBlock& block) {
    // The journal of a change that could not be undone stays for the next station to try.
    const bool keepsJournal = block.damaged && block.journal.end != kJournalStart;
    // Must precede the unlocking, or the next station could read an outdated table. Writing the
    // table would destroy a journal that has to stay.
    const bool written = block.mode.saveMode ? keepsJournal || WriteTable(block, kAllChanged) : block.WriteBack();
    const bool gateReleased = Unlock(block, kReaderGate);
    if (!Unlock(block, WholeTable()) || !gateReleased) return Isam_Fail(IsamCode::UnlockFailed);
    block.net->writeLock = false;
    return written;
}

// A shared database needs the file for locks and slots, an unshared one only for the journal.
bool NeedsStationFile(const IsamOpenMode& mode) { return mode.shared ? !mode.unlockedRead : mode.saveMode; }

bool OpenStationFile(IsamFileBlock& block, const std::string& path) {
    if (block.stationFile.Open(path, block.mode.readOnly ? OpenMode::Read : OpenMode::ReadWrite)) return true;
    if (IsamError() != IsamCode::FileNotFound) return false;
    Isam_ClearStatus();
    if (!NeedsStationFile(block.mode)) return true;
    if (block.mode.readOnly) return Isam_Fail(IsamCode::StationFileUnusable);
    return block.stationFile.Open(path, OpenMode::OpenOrCreate);
}

TableState Examine(IsamFileBlock& block) {
    if (!block.stationFile) return TableState::Missing;
    const std::int32_t size = block.stationFile.Size();
    if (size <= kJournalStart) return TableState::Fresh;
    StationTable table;
    const std::span<char> bytes = UsedBytes(block, table);
    const bool inOrder = size == std::ssize(bytes) && block.stationFile.Read(0, bytes) && table.tag == kStationTableTag;
    return inOrder ? TableState::InOrder : TableState::Damaged;
}

bool TakeStationNumber(IsamFileBlock& block, IsamWhenFull whenFull) {
    // The process id spreads the stations over the numbers. The search runs downwards and wraps: a
    // start of 2 tries 3, 2, 1 and then kMaxStations.
    const int start = platform::ProcessId() % kMaxStations;
    for (int tried = 0; tried < kMaxStations; ++tried) {
        const int station = (start + kMaxStations - tried) % kMaxStations + 1;
        if (Lock(block, StationNumberLock(station))) {
            // Refused attempts at other numbers may have left an error behind.
            Isam_ClearStatus();
            block.net->station = station;
            return true;
        }
    }
    if (whenFull == IsamWhenFull::Refuse) return Isam_Fail(IsamCode::NoFreeStation);
    Isam_ClearStatus();
    block.net->station = kNoStationNumber;
    return true;
}

// Runs under the open lock.
bool Join(IsamFileBlock& block, IsamWhenFull whenFull) {
    const TableState state = Examine(block);
    const bool needed = NeedsStationFile(block.mode);
    // After a failed file call the state found by Examine means nothing.
    if (!IsamOK()) return false;
    // Undoing a journal or writing a table needs write access, so a read-only station can only
    // accept what is already in order.
    if (block.mode.readOnly && (state == TableState::Damaged || (needed && state != TableState::InOrder))) {
        return Isam_Fail(IsamCode::StationFileUnusable);
    }

    if (block.mode.shared) block.net.emplace();
    if (UsesLocks(block) && !TakeStationNumber(block, whenFull)) return false;

    if (!needed) return state != TableState::Damaged || UndoJournal(block);
    if (!block.mode.shared) return UndoJournal(block);
    if (state == TableState::InOrder) return true;

    // Slot 0 is left out because the open lock covers it, and it must stay locked when these are
    // released.
    const Region stations = Slots(1, kMaxStations);
    return Lock(block, stations) && (state == TableState::Fresh || UndoJournal(block)) &&
           WriteTable(block, kAllChanged) && Unlock(block, stations);
}

bool OpenUnderLock(IsamFileBlock& block, const FileNames& names, IsamWhenFull whenFull) {
    if (!OpenStationFile(block, names.stations) || !Lock(block, kOpenLock, kTableWait)) return false;
    // Locks on a file that was deleted meanwhile would keep nobody out.
    if (block.stationFile && block.stationFile.IsStale()) return Isam_Fail(IsamCode::OpenBusy);

    if (!block.OpenFiles(names) || !Join(block, whenFull)) {
        // Only a file that this open made is still empty.
        if (block.stationFile && block.stationFile.Size() == 0) (void)platform::DeleteFile(names.stations);
        return false;
    }
    return Unlock(block, kOpenLock) || Isam_Fail(IsamCode::OpenUnlockFailed);
}

}  // namespace

bool OpenStation(IsamFileBlock& block, const FileNames& names, IsamWhenFull whenFull) {
    if (!OpenUnderLock(block, names, whenFull)) {
        // Only a lock that another station holds makes the database busy: a file that this program may not open
        // stays the error that it is, and the sysop learns which one.
        const bool refusedLock = Isam_SaveStatus().dosError == static_cast<std::uint16_t>(DosError::LockViolation);
        if (block.locking() && refusedLock) Isam_ReplaceError(IsamCode::DosError, IsamCode::OpenBusy);
        return false;
    }
    // The file was opened only in case it held a journal, which Join has dealt with by now.
    if (block.stationFile && !NeedsStationFile(block.mode)) {
        block.stationFile.Close();
        if (!block.mode.readOnly) (void)platform::DeleteFile(names.stations);
    }
    return true;
}

// A write lock that is held gets released first, with all its writing, so this also steps down
// from writer to reader.
bool TakeReadLock(IsamFileBlock& block) {
    if (!block.net || block.mode.unlockedRead || block.net->readLock) return true;
    if (!ReleaseLock(block)) return false;
    // A numbered reader locks its slot exclusively, as only a writer competes for it; the gate is
    // shared among readers.
    if (Lock(block, ReadRegion(block), kSlotWait, !Numbered(block))) {
        block.net->readLock = CatchUp(block, RecoverAsReader);
        if (!block.net->readLock) Unlock(block, ReadRegion(block));
    }
    return block.net->readLock || Isam_ReplaceError(IsamCode::DosError, IsamCode::ReadLockRefused);
}

// A read lock is given up before the table is requested. Another station may write in between, so
// what was read earlier can be out of date; CatchUp reloads it.
bool TakeWriteLock(IsamFileBlock& block) {
    if (!block.net || block.mode.unlockedRead || block.net->writeLock) return true;
    if (!ReleaseLock(block)) return false;
    if (!Lock(block, WholeTable(), kTableWait)) return Isam_Fail(IsamCode::WriteLockRefused);
    if (!Lock(block, kReaderGate, kTableWait)) {
        Unlock(block, WholeTable());
        return Isam_Fail(IsamCode::WriteLockRefused);
    }
    // All slots are held here, so Recover needs no further locks. The journal is dealt with last,
    // because CatchUp must first read the table in the same place.
    block.net->writeLock = CatchUp(block, Recover) && (!block.mode.saveMode || TruncateJournal(block));
    if (!block.net->writeLock) {
        Unlock(block, kReaderGate);
        Unlock(block, WholeTable());
    }
    return block.net->writeLock;
}

bool ReleaseLock(IsamFileBlock& block) {
    if (!block.net) return true;
    if (block.net->writeLock) return ReleaseWriteLock(block);
    if (block.net->readLock && !Unlock(block, ReadRegion(block))) return Isam_Fail(IsamCode::UnlockFailed);
    block.net->readLock = false;
    return true;
}

bool MarkModified(IsamFileBlock& block) {
    if (block.mode.readOnly) return Isam_Fail(IsamCode::DosError);
    if (block.damaged) return Isam_Fail(IsamCode::RebuildNeeded);
    if (block.modified || block.mode.saveMode) return true;

    // The others are told before the change, so that they also notice when this station dies in the middle of it.
    const auto everyPart = static_cast<Byte>(2 * ChangeMarker(block) - 1);
    const Byte set = 1;
    // With two keys everyPart is 2 * 8 - 1 = 15, the marker and all bits below it. If either write
    // fails, modified stays false and the next call repeats both.
    block.modified = (!block.locking() || WriteTable(block, everyPart)) &&
                     block.dataFile.Write(offsetof(DataHeader, modified), BytesOf(set));
    return block.modified;
}

}  // namespace vlm::isam
