// vlmcall: calls another system, or answers its netcall, and exchanges the mail.
#include <cstdlib>
#include <string>
#include <vector>

#include "comm/modem/line_port.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/lang/own_texts.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/startup/startup.h"
#include "mailer/netcall.h"
#include "mailer/options.h"
#include "mailer/screen.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kTextCannotStart = TextId{35583};
constexpr std::size_t kMinimumBuffer = 388;

bool OpenLine(LinePort& line, const MailerOptions& options) {
    if (!line.Open(options.line)) return false;
    // A line that reports no connect speed takes the port's own speed, so that the status and the
    // figures do not show 0.
    if (line.connectSpeed() == 0) line.SetConnectSpeed(line.portSpeed());
    line.port().SetCharHook(LineEcho());
    return line.LoadModem(!options.calling);
}

NetcallResult RunNetcall(Board& board, LinePort& line, const MailerOptions& options) {
    Databases databases(board);
    const auto settings = DbFile_Read<MailerRec>(board, 1, board.port);
    // The order matters: the line is opened only once the settings and the systems' database are
    // there, so a failure of either leaves the line alone.
    const bool ready = settings && Sys_Open(databases) && OpenLine(line, options);
    // With neither a call nor an answer asked for, the run ends as Done, even if something above
    // could not be opened.
    if (!options.calling && !options.answering) return NetcallResult::Done;
    if (!ready) {
        Mailer_Complain(kTextCannotStart);
        return NetcallResult::Failed;
    }
    // Mailer keeps references, so the databases and settings must stay alive in this function
    // until the netcall returns.
    const Mailer mailer{board, line, databases, *settings};
    return options.calling ? Netcall_DialPoll(mailer, options.netcall)
                           : Netcall_IncomingPoll(mailer, options.loginName);
}

// The order of the steps counts: help is shown before the environment is read, and the log is
// opened before the command line is written to it. A wish for help and a failed check of DOS or
// the environment both end with success, a failed startup with failure.
int Mailer_Main(const std::vector<std::string>& arguments) {
    Board& board = Init_InitUnit();
    if (Init_HelpWanted(arguments)) {
        Mailer_ShowHelp();
        return EXIT_SUCCESS;
    }
    if (!Init_CheckDos() || !Init_ReadEnvironment(board, arguments)) return EXIT_SUCCESS;
    Swap_InitUnitDirect(board);
    const MailerOptions options = Mailer_ReadOptions(arguments);
    Mailer_Banner(options.calling ? Side::Calling : Side::Answering);
    Mailer_ShowStatus({});
    SysInfoLog();

    if (!Init_Startup(board, StartupMode::Tool, LogKind::Rivurir)) return EXIT_FAILURE;
    static_cast<void>(Lang_Open(board, 0));  // without it, only the cost logs lack their wording
    Log_Open(board, LogKind::Rivurir);
    Log_WriteVerbatim("Command: " + Mailer_Printable(options.commandLine), 2, LogCategory::Netcall);

    const NetcallResult result = RunNetcall(board, Mode_CreateLine(board, kMinimumBuffer, false), options);
    Mode_ExitProc();
    // The port is marked as down last, after the netcall has set its own states and the line has
    // been closed down.
    PortStat_Set(board, kOwnPort, PortCommand::Down, {}, true);
    // The result of the netcall is the exit code, so the values of NetcallResult are seen by
    // whatever started the program.
    return static_cast<int>(result);
}

}  // namespace
}  // namespace vlm

int main(int argc, char** argv) {
    // The built-in texts come first, so that they are there for whatever the startup has to say.
    vlm::Lang_AddBuiltInTexts(vlm::Program_OwnTexts());
    return vlm::Mailer_Main(vlm::platform::Arguments(argc, argv));
}
