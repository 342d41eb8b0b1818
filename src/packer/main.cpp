// vlmpack: turns the spooler's files into the netcall buffers of their systems.
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/lang/own_texts.h"
#include "foundation/log/log_panels.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/startup/runner.h"
#include "foundation/startup/startup.h"
#include "foundation/util/strings.h"
#include "packer/jobs.h"
#include "packer/pack_file.h"
#include "platform/drives.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kTextLogPanel = TextId{32593};
constexpr auto kTextStatusPanel = TextId{32596};
constexpr auto kTextFirstHelp = TextId{32599};
constexpr auto kTextLastHelp = TextId{32617};
constexpr auto kTextActivity = TextId{32620};
constexpr auto kTextCannotStart = TextId{32623};

// The switches do not exclude each other; one run can do several jobs, in the order RunJobs gives
// them.
struct Options {
    std::string spoolDir;
    std::string fidoSystem;
    bool packSpool = false;
    bool packWaiting = false;
    bool preArc = false;
    bool deferSpool = false;
};

// Capitals make the switches independent of how they were typed. An argument that fits nothing is
// ignored, and if /PATH: or /PACKFIDO: is repeated, the last one counts.
Options ReadOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (const std::string& typed : arguments) {
        const std::string argument = Str_Upper(typed);
        // Cuts at the first colon, so "/path:c:\spool" gives "C:\SPOOL" with its drive intact.
        // Without a colon, npos + 1 wraps to 0 and the value is the whole argument, which the two
        // uses below never see because their prefixes contain the colon.
        const std::string value = argument.substr(argument.find(':') + 1);
        if (argument.starts_with("/PATH:")) options.spoolDir = value;
        if (argument.starts_with("/PACKFIDO:")) options.fidoSystem = Str_Left(value, 8);
        options.packSpool |= argument == "/PACKSPOOL" || argument == "/PS";
        options.packWaiting |= argument == "/PACKUNPACK" || argument == "/PU";
        options.preArc |= argument == "/DOVOZU" || argument == "/P";
        options.deferSpool |= argument == "/TOUNPACK" || argument == "/TU";
    }
    return options;
}

void Packer_Banner() {
    Log_InitPanels();
    LogPanels& panels = Log_Panels();
    // Set before the drawing, so that both panels end at the same column.
    panels.upper.right = panels.lower.right;
    Log_DrawTitle(" Velmora 2.0 packet-packer/dovozu for netcall ");
    Log_DrawPanel(panels.upper, Lang_SysText(kTextLogPanel));
    Log_DrawPanel(panels.lower, Lang_SysText(kTextStatusPanel));
    Log_SetHooks({.status = Log_WriteLowerPanel, .echo = Log_WriteUpperPanel});
}

int RunJobs(const Board& board, const Options& options) {
    const std::string spoolDir = options.spoolDir.empty() ? board.portData.packerSpoolDir.str() : options.spoolDir;
    // No spool directory, neither given nor configured, means there is nothing to do, which is not
    // an error.
    if (spoolDir.empty()) return EXIT_SUCCESS;
    // A new, empty database would make every system unknown.
    const bool hasSystems = Dos_FileExists(board.portData.systemDbDir.str() + "SYSTEME.DAT");
    const auto settings = DbFile_Read<MailerRec>(board, 1, board.port);
    Databases databases(board);
    // The order matters: || stops at the first reason, so without SYSTEME.DAT the database is not
    // opened at all.
    if (!settings || !hasSystems || !Sys_Open(databases)) {
        Lang_LogSysText(kTextCannotStart, {}, 0, LogCategory::Error);
        return EXIT_FAILURE;
    }
    // The state refers to the board and the open database instead of owning them, so both must
    // outlive it. Its spool directory ends in exactly one backslash, because the jobs append file
    // names to it directly.
    const PackerState state{.board = board,
                            .systems = *databases.systems,
                            .spoolDir = std::string(Dos_StripBackslash(platform::FullPath(spoolDir))) + '\\',
                            .maxBufferSize = settings->maxBufferSize};

    PortStat_Set(board, kOwnPort, PortCommand::Spooler, Lang_SysText(kTextActivity));
    // Packing the spool first gives files that it had to defer a second chance in the next step.
    // The packed copies are made after both, so that they include what was just added.
    if (options.packSpool) Packer_PackSpool(state, SpoolTarget::Buffers);
    if (options.packWaiting) Packer_PackUnpackDirs(state);
    if (options.preArc) Packer_DovOzu(state);
    if (options.deferSpool) Packer_PackSpool(state, SpoolTarget::Waiting);
    if (!options.fidoSystem.empty()) Packer_PackFido(state, options.fidoSystem);
    // Reached whatever the jobs met with; their failures are in the log and do not change the exit
    // code.
    PortStat_Set(board, kOwnPort, PortCommand::Down, {}, true);
    return EXIT_SUCCESS;
}

int Packer_Main(const std::vector<std::string>& arguments) {
    Board& board = Init_InitUnit();
    // Help is answered before the environment is read or the log is opened.
    if (Init_HelpWanted(arguments)) {
        Init_ShowHelp();
        Init_ShowTexts(kTextFirstHelp, kTextLastHelp);
        return EXIT_SUCCESS;
    }
    if (!Init_CheckDos() || !Init_ReadEnvironment(board, arguments)) return EXIT_SUCCESS;
    Swap_InitUnitDirect(board);
    Packer_Banner();
    SysInfoLog();
    if (!Init_Startup(board, StartupMode::Tool, LogKind::Spool)) return EXIT_FAILURE;
    Log_Open(board, LogKind::Spool);
    static_cast<void>(Lang_Open(board, 0));  // without it, only the cost logs lack their wording
    Log_WriteVerbatim("Command: " + platform::ProgramPath() + ' ' + Str_Join(arguments, " "), 2, LogCategory::Dovozu);
    // Too little disk space ends the run before a job has touched a file, yet with a successful
    // exit code.
    if (!Init_CheckDiskSpace(board, DiskCheck::Packer, true)) return EXIT_SUCCESS;
    return RunJobs(board, ReadOptions(arguments));
}

}  // namespace
}  // namespace vlm

int main(int argc, char** argv) {
    // Has to come first, since the help and the panel titles are shown before Lang_Open is called.
    vlm::Lang_AddBuiltInTexts(vlm::Program_OwnTexts());
    return vlm::Packer_Main(vlm::platform::Arguments(argc, argv));
}
