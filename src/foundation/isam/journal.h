// Save mode: what an operation is about to overwrite goes into the station file first, so that the
// operation can be undone. Outside save mode only UndoJournal and TruncateJournal do anything.
#pragma once

#include <cstdint>

#include "foundation/isam/format.h"
#include "foundation/isam/status.h"

namespace vlm {

struct IsamFileBlock;

namespace isam {

struct PageAddress;

// Starts an operation that changes one part.
void BeginJournal(IsamFileBlock& block, int part);

// Before the page's first change within the operation; later calls do nothing.
[[nodiscard]] bool JournalPage(const PageAddress& address, const Page& page);
// Before `unit`, whose link is `next`, is taken from the free chain.
[[nodiscard]] bool JournalAllocation(IsamFileBlock& block, std::int32_t unit, std::int32_t next);
// Before anything that the journal protects is written.
[[nodiscard]] bool CommitJournal(IsamFileBlock& block);

// Writes the operation's changes if the status is good. After an error it undoes them and reports `undone`.
[[nodiscard]] bool EndJournal(IsamFileBlock& block, IsamCode undone);

// Puts back what the station file's journal holds, whoever wrote it, and empties the journal.
[[nodiscard]] bool UndoJournal(IsamFileBlock& block);
[[nodiscard]] bool TruncateJournal(IsamFileBlock& block);

}  // namespace isam
}  // namespace vlm
