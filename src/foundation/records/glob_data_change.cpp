/*
 * Runs a change through DbFile_Change and replaces board.globData only when a record comes back,
 * otherwise leaving it alone.
 */
#include "foundation/records/glob_data_change.h"

#include "foundation/records/board.h"
#include "foundation/records/db_file.h"

namespace vlm {

bool GlobData_Change(Board& board, const std::function<void(GlobDataRec&)>& change) {
    const auto stored = DbFile_Change(board, change);
    if (stored) board.globData = *stored;
    return stored.has_value();
}

}  // namespace vlm
