/*
 * Keeps named semaphores that the ports share in one small file, SEMAPHOR.DAT, which holds a table
 * of names and, for each name, the mode in which each port holds it. Every change goes through
 * ChangeTable, which locks the file, reads the table, clears damage, lets a callback work on it
 * and writes it back if needed. A request that meets a conflict first checks whether the other
 * port still runs a program, and frees what a dead one left. Waiting is done by repeated tries
 * outside the lock, and SemaphoreGuard ties a semaphore to a scope.
 */
#include "foundation/io/semaphore.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/io/port_lock.h"
#include "foundation/io/port_status.h"
#include "foundation/io/record_transfer.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/util/stored.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;
using enum SemaphoreMode;

constexpr std::size_t kSlotCount = 49;

using SemaphoreName = PString<10>;
using PortModes = std::array<SemaphoreMode, kSharedPortCount>;

// The whole of SEMAPHOR.DAT. A slot with an empty name is free.
struct SemaphoreTable {
    std::array<SemaphoreName, kSlotCount> names{};
    // By slot and then by port, where port 1 has index 0.
    std::array<PortModes, kSlotCount> modes{};

    // kSlotCount if there is none.
    std::size_t SlotOf(std::string_view name) const {
        // Searching for the empty name finds the first free slot, which Grant makes use of.
        return static_cast<std::size_t>(std::ranges::find(names, name, &SemaphoreName::view) - names.begin());
    }

    void Release(std::size_t slot, std::size_t port) {
        modes.at(slot).at(port) = SemaphoreMode::Release;
        // The name goes with its last holder, so the slot can serve another name.
        if (modes.at(slot) == PortModes{}) names.at(slot) = {};
    }

    // Clears what no program can have written: a slot whose name is longer than its room, and a mode beyond the
    // last, where the ports' other modes stay. Gives how many slots held such.
    int ClearDamaged() {
        int cleared = 0;
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            const auto length = static_cast<Byte>(BytesOf(names.at(slot)).front());
            const auto damaged = [](SemaphoreMode mode) { return mode > Persistent; };
            if (length <= SemaphoreName::kCapacity && !std::ranges::any_of(modes.at(slot), damaged)) continue;
            ++cleared;
            // With an unusable name nothing tells what the modes belong to, so they go as well. A
            // bad mode costs only the port that it stands for.
            if (length > SemaphoreName::kCapacity) {
                names.at(slot) = {};
                modes.at(slot) = {};
                continue;
            }
            std::ranges::replace_if(modes.at(slot), damaged, SemaphoreMode::Release);
            if (modes.at(slot) == PortModes{}) names.at(slot) = {};
        }
        return cleared;
    }

    // All that the port holds but its persistent semaphores, as its start frees them. Gives their names.
    std::string ReleasePort(std::size_t port) {
        std::string released;
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            const SemaphoreMode held = modes.at(slot).at(port);
            if (held == SemaphoreMode::Persistent) continue;
            // The name has to be noted before Release, which may empty it.
            if (held != SemaphoreMode::Release)
                released.append(released.empty() ? "" : " ").append(names.at(slot).view());
            Release(slot, port);
        }
        return released;
    }
};
// 49 names of 11 bytes put the modes at 539, and 49 times 29 modes of one byte bring the table to
// 1960.
static_assert(sizeof(SemaphoreTable) == 1960 && offsetof(SemaphoreTable, modes) == 539);

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kKindsByPrefix{
    {{"H-", "HASH"}, {"P-", "POLLBUFF"}, {"U-", "UNPACK"}, {"I-", "ISAM"}}};

// Gives the word shown while a port waits: "I-USER" is shown as ISAM. It has no effect on the
// locking.
std::string_view KindOf(std::string_view name) {
    if (name == kQueueSemaphore) return "GLOBAL-QUEUE";
    if (name == kFidoInboundSemaphore) return "FIDO-INBOUND";
    for (const auto& [prefix, kind] : kKindsByPrefix) {
        if (name.starts_with(prefix)) return kind;
    }
    return "OTHER";
}

// Tells whether a port may not have `wanted` while another holds `held`. The two cannot be
// swapped: Shared is granted beside a held Reader, but Reader is refused beside a held Shared.
bool Conflicts(SemaphoreMode wanted, SemaphoreMode held) {
    const auto heldIs = [&](std::initializer_list<SemaphoreMode> modes) {
        return std::ranges::find(modes, held) != modes.end();
    };
    switch (wanted) {
        case Release:
            return false;
        case Shared:
            return heldIs({Exclusive, SoleWriter, SoleReader});
        case Exclusive:
            return held != Release;
        case SoleWriter:
            return heldIs({Shared, Exclusive, SoleWriter, SoleReader, Writer});
        case SoleReader:
            return heldIs({Shared, Exclusive, SoleWriter, SoleReader, Reader});
        case Reader:
            return heldIs({Shared, Exclusive, SoleReader});
        case Writer:
            return heldIs({Shared, Exclusive, SoleWriter});
        case Persistent:
            return !heldIs({Release, Persistent});
    }
    // A mode outside the enumeration is refused.
    return true;
}

void Report(const std::string& text, int level) {
    Log_WriteUnit("VLM_SEMA", text, kKeepPlaceholders, level, LogCategory::Semaphore);
}

// The name is added straight to the directory, which must therefore end in its separator.
std::string FileName(const Board& board) { return board.portData.portDir.str() + "SEMAPHOR.DAT"; }

// What a change of the table came to; the table is written back when it was changed.
struct Outcome {
    bool granted = false;
    bool changed = false;
};

// The table of the file, and the board, whose port locks tell whether a program runs on a port. The log names the
// routine that changes it.
struct LockedTable {
    SemaphoreTable& table;
    const Board& board;
    std::string_view caller;

    bool Running(std::size_t port) const { return PortLock_Runs(board, static_cast<int>(port) + 1); }

    // Frees what a port left behind when its program died, as its next start would. False while it runs.
    bool FreeIfDead(std::size_t port) {
        // The test comes first, because the semaphores of a running program must not be touched.
        if (Running(port)) return false;
        const std::string released = table.ReleasePort(port);
        if (!released.empty()) {
            Report(std::string(caller) + ": port " + std::to_string(port + 1) +
                       " runs no program, freed what it held: " + released,
                   1);
        }
        return true;
    }
};

// Gives the port the mode if no living port stands in the way. The port's own earlier mode is no
// obstacle and is simply replaced, so a port can go from Shared to Exclusive when it is the only
// holder.
Outcome Grant(LockedTable& locked, std::string_view name, std::size_t port, SemaphoreMode mode) {
    SemaphoreTable& table = locked.table;
    std::size_t slot = table.SlotOf(name);
    if (mode == Release) {
        if (slot < kSlotCount) table.Release(slot, port);
        // Releasing a name that nobody holds succeeds as well.
        return {true, true};
    }
    Outcome outcome;
    for (std::size_t other = 0; slot < kSlotCount && other < kSharedPortCount; ++other) {
        if (other == port || !Conflicts(mode, table.modes.at(slot).at(other))) continue;
        if (!locked.FreeIfDead(other)) return outcome;
        // Even if the request is refused later, the freed semaphores have to reach the file.
        outcome.changed = true;
        // The dead port's persistent semaphores are still there, and may go on refusing the
        // request.
        if (Conflicts(mode, table.modes.at(slot).at(other))) return outcome;
    }
    // Freeing a dead port may have freed the slot too.
    slot = table.SlotOf(name);
    if (slot == kSlotCount) {
        slot = table.SlotOf("");
        if (slot == kSlotCount) {
            Report("Semaphore_Set: General error, no free slot in SEMAPHOR.DAT for " + std::string(name), 0);
            return outcome;
        }
        table.names.at(slot) = name;
        table.modes.at(slot) = {};
    }
    table.modes.at(slot).at(port) = mode;
    return {true, true};
}

// Lets `change` work on the table and the index of the board's port while the file is locked. The table is
// written back only if it was changed.
template <typename Change>
bool ChangeTable(const Board& board, std::string_view caller, Change change) {
    // The table has columns for ports 1 to 29 only; port 30 would index past the end of a row.
    if (board.port < 1 || board.port > kSharedPortCount) {
        Report(std::string(caller) + ": no room in SEMAPHOR.DAT for port: " + std::to_string(board.port), 0);
        return false;
    }
    const std::string name = FileName(board);
    SharedFile file;
    SemaphoreTable table;
    // The lock lasts from this read until the file is closed, so no other port can change the
    // table in between and have its change overwritten.
    if (!Dos_ReadRecMode(file, name, BytesOf(table), 0, RecMode::OpenLockFile)) return false;
    const int cleared = table.ClearDamaged();
    if (cleared > 0) {
        Report(std::string(caller) + ": " + std::to_string(cleared) + " damaged slots of " + name + " cleared", 0);
    }
    LockedTable locked{table, board, caller};
    const Outcome outcome = change(locked, static_cast<std::size_t>(board.port - 1));
    // Otherwise closing the file releases its lock.
    const bool written =
        (!outcome.changed && cleared == 0) || Dos_WriteRecMode(file, name, BytesOf(table), 0, RecMode::UnlockFileClose);
    // A grant counts only once the table is in the file, since the other ports would not see it
    // otherwise.
    return outcome.granted && written;
}

// The file is filled in place and under its lock, so no port is left holding a file that was replaced.
bool MakeFile(const std::string& name, bool force) {
    const SemaphoreTable empty;
    // A file of 1960 bytes or more is left alone unless `force` is given.
    const auto isWhole = [&](std::int32_t size) { return !force && size >= std::ssize(BytesOf(empty)); };
    if (isWhole(Dos_FilesSize(name))) return true;
    SharedFile file = Dos_ResetNew(name);
    if (!file || !Dos_LockFile(file)) return false;
    // Another port may have filled the file between the first look and the lock, and may already
    // hold semaphores in it.
    if (isWhole(Dos_FileSize(file))) return true;
    Report("Semaphore_New: Make new SEMAPHOR.DAT", 5);
    return Share_WriteBlock(file, BytesOf(empty), 0) && Dos_Truncate(file);
}

}  // namespace

// With `force` the semaphores of all ports are lost, the persistent ones too.
bool Semaphore_New(const Board& board, bool force) {
    if (MakeFile(FileName(board), force)) return true;
    Log_Write("Semaphore_New Error", 0, LogCategory::Error);
    return false;
}

// Makes one try and does not wait for a holder. An empty name is refused because it marks a free
// slot. Names are cut to 10 characters, so two that differ only after the tenth are the same
// semaphore.
bool Semaphore_Set(const Board& board, std::string_view name, SemaphoreMode mode) {
    return !name.empty() && ChangeTable(board, "Semaphore_Set", [&](LockedTable& locked, std::size_t port) {
        return Grant(locked, name.substr(0, SemaphoreName::kCapacity), port, mode);
    });
}

// Tries once a second until the semaphore is granted, the patience runs out or a key is pressed.
// The first try comes before any sleep. A patience of 2 allows three tries, with 2, 1 and 0
// seconds left. A failure of the file is waited out in the same way as a conflict.
bool Semaphore_Wait(const Board& board, std::string_view name, SemaphoreMode mode, std::chrono::seconds patience) {
    Log_ShowLine("Setting " + std::string(KindOf(name)) + "-Semaphore... waiting until " +
                 std::to_string(patience.count()) + " secs....");
    auto left = patience;
    for (; !Semaphore_Set(board, name, mode); --left) {
        Log_Show("Semaphore wait: " + std::to_string(left.count()) + " sec.    \r");
        platform::Sleep(1s);
        if (left <= 0s || platform::TheConsole().TakeKey()) {
            Log_ShowLine("");
            Report(
                "Semaphore_Wait: cant set lockname: " + std::string(name) + " for port: " + std::to_string(board.port),
                5);
            return false;
        }
    }
    // Ends the line on which the seconds were counted, if there was one.
    if (left != patience) Log_ShowLine("");
    return true;
}

// Gives the lowest port other than the board's own that holds the name. Dead ports met on the way
// are freed. An empty answer can also mean that the table could not be read.
std::optional<int> Semaphore_LiveHolder(const Board& board, std::string_view name) {
    std::optional<int> holder;
    (void)ChangeTable(board, "Semaphore_LiveHolder", [&](LockedTable& locked, std::size_t port) {
        // Nothing is asked for, so `granted` stays false and the answer travels in `holder`.
        Outcome outcome;
        const std::size_t slot = locked.table.SlotOf(name.substr(0, SemaphoreName::kCapacity));
        if (slot == kSlotCount || name.empty()) return outcome;
        const PortModes& modes = locked.table.modes.at(slot);
        for (std::size_t other = 0; other < modes.size() && !holder; ++other) {
            if (other == port || modes.at(other) == Release) continue;
            // A persistent semaphore counts as held even when no program runs on its port.
            if (modes.at(other) != Persistent && locked.FreeIfDead(other)) {
                outcome.changed = true;
            } else {
                holder = static_cast<int>(other + 1);
            }
        }
        return outcome;
    });
    return holder;
}

bool Semaphore_SetPortNone(const Board& board) {
    const bool released = ChangeTable(board, "Semaphore_SetPortNone", [](LockedTable& locked, std::size_t port) {
        (void)locked.table.ReleasePort(port);
        return Outcome{true, true};
    });
    if (!released) Log_Write("Semaphore_SetPortNone Error", 0, LogCategory::Error);
    return released;
}

// Waits for the semaphore, while the other constructor tries just once. Either may end without it,
// so the owner has to check before relying on it.
SemaphoreGuard::SemaphoreGuard(const Board& board, std::string_view name, std::chrono::seconds patience,
                               SemaphoreMode mode)
    : board_(board), name_(name), held_(Semaphore_Wait(board, name, mode, patience)) {}

SemaphoreGuard::SemaphoreGuard(const Board& board, std::string_view name, SemaphoreMode mode)
    : board_(board), name_(name), held_(Semaphore_Set(board, name, mode)) {}

// A port has a single mode per name. If two guards of one port hold the same name, the first to
// end frees it for both.
SemaphoreGuard::~SemaphoreGuard() { Release(); }

bool SemaphoreGuard::Release() {
    // A guard that never got the semaphore must not release it, as the port may hold it by another
    // way. The flag falls before the try, so a failed release is not repeated by the destructor.
    return !std::exchange(held_, false) || Semaphore_Set(board_, name_, SemaphoreMode::Release);
}

}  // namespace vlm
