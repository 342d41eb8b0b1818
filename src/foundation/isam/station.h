// How the stations that share a database keep out of each other's way. A reader locks its own slot
// of the station table, a writer the whole table, and whoever gets a lock finds in its slot what it
// must read again. Stations without a number take turns at slot 0.
#pragma once

#include "foundation/isam/engine.h"
#include "foundation/isam/engine_file.h"

namespace vlm {

struct IsamFileBlock;

namespace isam {

// Opens all files of a new block, takes a station number, and undoes a journal that was left behind.
[[nodiscard]] bool OpenStation(IsamFileBlock& block, const FileNames& names, IsamWhenFull whenFull);

// These do nothing on a block that is not shared or reads without locks.
[[nodiscard]] bool TakeReadLock(IsamFileBlock& block);
[[nodiscard]] bool TakeWriteLock(IsamFileBlock& block);
[[nodiscard]] bool ReleaseLock(IsamFileBlock& block);

// Comes before every change of a free chain or an index. Fails with RebuildNeeded on a damaged
// database, because finishing another change would hide the damage.
[[nodiscard]] bool MarkModified(IsamFileBlock& block);

}  // namespace isam
}  // namespace vlm
