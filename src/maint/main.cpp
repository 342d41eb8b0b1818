// vlmutil: the board's maintenance jobs, for batch files, events and cron. Its exit code is 0 whatever they did, and 1
// when it cannot start.

#include <cstdlib>

#include "foundation/lang/lang.h"
#include "foundation/lang/own_texts.h"
#include "foundation/log/log.h"
#include "foundation/log/log_panels.h"
#include "foundation/records/databases.h"
#include "foundation/startup/startup.h"
#include "foundation/util/screen.h"
#include "maint/jobs.h"
#include "maint/options.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kLogTitle = TextId{31003};
constexpr auto kStatusTitle = TextId{31006};

// The upper panel's right edge is set to the screen width before anything is drawn. The hooks come
// last, so that log output reaches the two panels only once their frames are there.
void Util_Banner() {
    Log_InitPanels();
    Log_Panels().upper.right = Scr_Columns();
    Log_DrawTitle(" Velmora 2.0 -Filelist/Message Util");
    Log_DrawPanel(Log_Panels().upper, Lang_SysText(kLogTitle));
    Log_DrawPanel(Log_Panels().lower, Lang_SysText(kStatusTitle));
    Log_SetHooks({.status = Log_WriteLowerPanel, .echo = Log_WriteUpperPanel});
}

}  // namespace
}  // namespace vlm

int main(int argc, char** argv) {
    using namespace vlm;
    // Comes first, because the help and the banner look up texts well before Lang_Open runs.
    Lang_AddBuiltInTexts(Program_OwnTexts());
    Board& board = Init_InitUnit();
    const auto arguments = platform::Arguments(argc, argv);
    // The arguments are read before argv is masked, so the options still get the real value.
    platform::HideArgumentValues(argc, argv, kSecretUtilOptions);
    if (Init_HelpWanted(arguments)) {
        Util_ShowHelp();
        return 0;
    }
    if (!Init_CheckDos() || !Init_ReadEnvironment(board, arguments)) return 0;
    Util_Banner();
    SysInfoLog();

    // Reading the options can already show a line, for a CD number out of range, so it follows the
    // banner.
    const UtilOptions options = Util_ReadOptions(arguments);
    if (!Init_Startup(board, StartupMode::Tool, LogKind::Spool)) return EXIT_FAILURE;
    // The jobs can do without the callers' texts.
    static_cast<void>(Lang_Open(board, 0));
    Log_Open(board, LogKind::Spool);
    // Util_ReadOptions has masked the access word in commandText, so the line can be logged
    // verbatim.
    Log_WriteVerbatim("Command: " + options.commandText, 2, LogCategory::Dovozu);

    Databases databases(board);
    Util_RunJobs(databases, options);
    return 0;
}
