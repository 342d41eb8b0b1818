#include "maint/jobs.h"

#include "areas/cd_roms.h"
#include "areas/file_dupes.h"
#include "areas/hold_maps.h"
#include "foundation/isam/matrices.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "maint/dupe_rebuild.h"
#include "maint/hold_check.h"
#include "maint/options.h"
#include "maint/search_list.h"
#include "maint/tic_import.h"

namespace vlm {
namespace {

constexpr auto kUnknownSystemText = TextId{31180};

void RunCdJobs(Databases& databases, const UtilOptions& options) {
    if (options.cdToDelete != 0) SetCdArea(databases, options.cdToDelete, CdChange::Delete);
    if (options.cdToActivate != 0) SetCdArea(databases, options.cdToActivate, CdChange::Activate);
    if (options.cdToDeactivate != 0) SetCdArea(databases, options.cdToDeactivate, CdChange::Deactivate);
    if (options.checkCds) CheckCdRoms(databases, options.forceCdState);
}

void RunHoldJobs(Databases& databases, const UtilOptions& options) {
    const DbUse systems(databases.systems);
    const auto forward = systems ? Forward_Open(databases.board) : nullptr;
    if (!forward) return;
    if (options.checkHold) CheckHold(databases, *forward);
    if (!options.holdOn && !options.holdOff) return;

    const auto system = Sys_Read(*systems, options.holdSystem);
    if (!system) {
        Log_ShowLine(Lang_SysText(kUnknownSystemText));
    } else if (options.holdOn) {
        MapsHoldOn(*system, *databases.areas, *systems, *forward);
    } else {
        MapsHoldOff(*system, *databases.areas, *systems, *forward);
    }
}

}  // namespace

void Util_RunJobs(Databases& databases, const UtilOptions& options) {
    RunCdJobs(databases, options);

    const DbUse areas(databases.areas);
    if (!areas) return;
    if (options.rebuildDupes) {
        if (const auto dupes = FileDupe_Open(databases.board)) RebuildFileDupe(*dupes, databases);
    }
    if (options.checkHold || options.holdOn || options.holdOff) RunHoldJobs(databases, options);
    if (options.searchList == "!") {
        MakeFileSearch(databases, databases.board.portData.searchListDir.str() + "SEARCH.LST");
    } else if (!options.searchList.empty()) {
        MakeFileSearch(databases, options.searchList);
    }
    if (!options.fileList.listFile.empty()) FileList(databases, options.fileList);

    const DbUse users(databases.users);
    if (!users) return;
    if (!options.ticDirectory.empty()) TicImport(databases, options.ticDirectory);
    Util_SendMessage(databases, options.message);
}

}  // namespace vlm
