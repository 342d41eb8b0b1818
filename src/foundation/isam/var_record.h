// Records that are longer than the record length of their file: a chain of sections, each of which
// ends with the number of its data bytes and the record number of the next.
#pragma once

#include <cstddef>
#include <span>

#include "foundation/isam/types.h"

namespace vlm {

struct IsamFileBlock;

// Reads as much as fits into `data` and gives the number of bytes; the engine's status tells the outcome.
// With `lockedRead` a locked first section is read all the same, and the status is ReadAlthoughLocked.
// A count that exceeds its section and a chain that runs in a circle give RebuildNeeded.
[[nodiscard]] std::size_t VRec_Get(IsamFileBlock* block, RecNum first, std::span<char> data, bool lockedRead);
[[nodiscard]] std::size_t VRec_GetPlain(IsamFileBlock* block, RecNum first, std::span<char> data);

}  // namespace vlm
