#include "foundation/records/glob_data_change.h"

#include "foundation/io/shared_file.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"

namespace vlm {

bool GlobData_Change(Board& board, const std::function<void(GlobDataRec&)>& change) {
    SharedFile file = Dos_Reset(DbFile_Locate(board, GlobDataRec::kFile).value().path);
    GlobDataRec global;
    if (!file || !Dos_LockFile(file) || !Share_ReadBlock(file, BytesOf(global), 0)) return false;
    change(global);
    if (!Share_WriteBlock(file, BytesOf(global), 0)) return false;
    board.globData = global;
    return true;
}

}  // namespace vlm
