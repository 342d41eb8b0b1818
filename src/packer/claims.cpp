/*
 * Moves spool files into a directory per port and system by renaming them, with names drawn from a
 * counter for each port in CLAIMS.DAT. The constructor locks this port's counter and keeps it
 * locked; that lock is also what tells other packers the port's claimed files are still in work.
 * ForEachAbandoned reads the same locks to find files nobody is working on. Check the object with
 * its bool conversion before claiming.
 */
#include "packer/claims.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/port_status.h"
#include "foundation/records/board.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "platform/directory.h"

namespace vlm {
namespace {

using Counter = Le32;

// Ports count from 1: with four-byte counters, port 1 lies at offset 0 and port 3 at 8.
std::int64_t OffsetOf(int port) { return (port - 1) * std::int64_t{sizeof(Counter)}; }

std::vector<std::string> Subdirectories(const std::string& directory) {
    std::vector<std::string> names;
    for (const platform::FileInfo& entry : platform::Find(directory + "*.*", platform::kAttrDirectory)) {
        if (entry.isDirectory()) names.push_back(entry.name);
    }
    return names;
}

}  // namespace

Claims::Claims(const Board& board, std::string spoolDir)
    : port_(board.port),
      spoolDir_(std::move(spoolDir)),
      counters_(Dos_ResetNew(board.portData.portDir.str() + "CLAIMS.DAT")),
      ready_(counters_ && Dos_LockRecord(counters_, port_ - 1, sizeof(Counter))) {}

// Without the lock, the directories may be in use by another packer on this port, so they are left
// alone.
Claims::~Claims() {
    if (ready_) RemoveEmptyDirectories(port_);
}

std::string Claims::DirectoryOf(int port) const { return spoolDir_ + "CLAIMED." + Str_LongToZeroText(port, 2) + '\\'; }

std::optional<std::string> Claims::NextName() {
    Counter last;
    if (!Dos_Seek(counters_, OffsetOf(port_)) || !Dos_ReadSome(counters_, BytesOf(last))) return std::nullopt;
    ++last;
    // Two names within one second still differ: with a last number of 1000 and a clock at 1000,
    // the next is 1001. The number is stored before the name is used, so a crash skips a number
    // but does not repeat it.
    const Counter next = std::max(last.get(), Date_Now());
    if (!Share_WriteBlock(counters_, BytesOf(next), OffsetOf(port_))) return std::nullopt;
    // A positive 32-bit number needs at most six digits in base 36, which with two for the port
    // fills the eight of a DOS name.
    return Str_LongToBase36(static_cast<std::uint32_t>(next.get())) + Str_LongToZeroText(port_, 2);
}

std::optional<std::string> Claims::Claim(const std::string& name) {
    const std::string directory = DirectoryOf(port_) + Dos_ExtractBase(name) + '\\';
    const std::string extension = Dos_ExtractExt(name);
    const auto base = MakeDir(directory) ? NextName() : std::nullopt;
    if (!base) return std::nullopt;
    std::string claimed = directory + *base + (extension.empty() ? "" : "." + extension);
    if (!Rename(spoolDir_ + name, claimed)) return std::nullopt;
    return claimed;
}

void Claims::ForEachAbandoned(const Handler& handle) {
    for (int port = 1; port <= kSharedPortCount; ++port) {
        const auto lock = [&](RegionAction action) {
            // The own port counts as locked without a call, and its unlocking does nothing either,
            // or the lock held since construction would be lost.
            return port == port_ || Dos_LockRegion(counters_, action, OffsetOf(port), sizeof(Counter)) == 0;
        };
        if (!Dos_DirExists(DirectoryOf(port)) || !lock(RegionAction::Lock)) continue;
        for (const std::string& system : Subdirectories(DirectoryOf(port))) {
            const std::string directory = DirectoryOf(port) + system + '\\';
            for (const std::string& name : platform::FindNames(directory + "*.*")) handle(system, directory + name);
        }
        RemoveEmptyDirectories(port);
        lock(RegionAction::Unlock);
    }
}

// Goes from the inside out. Failures are ignored, because a directory that still holds files has
// to stay.
void Claims::RemoveEmptyDirectories(int port) const {
    const std::string directory = DirectoryOf(port);
    for (const std::string& system : Subdirectories(directory)) {
        static_cast<void>(platform::RemoveDirectory(directory + system));
    }
    static_cast<void>(platform::RemoveDirectory(Dos_StripBackslash(directory)));
}

}  // namespace vlm
