#include "session/box.h"

#include <cstdlib>
#include <utility>

#include "comm/chat/split_chat.h"
#include "comm/modem/line_port.h"
#include "comm/rip/term_rip.h"
#include "foundation/io/port_status.h"
#include "foundation/isam/matrices.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/com_port_rec.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/modem_profile_rec.h"
#include "foundation/startup/dpmi.h"
#include "foundation/startup/startup.h"
#include "foundation/util/screen.h"
#include "platform/console.h"
#include "session/box_options.h"
#include "session/box_services.h"
#include "session/login/login.h"
#include "session/script/script.h"
#include "session/script/vocabulary.h"
#include "session/session.h"
#include "session/shutdown.h"
#include "session/waiting/wait_box.h"

namespace vlm {
namespace {

constexpr int kExitBreak = 255;
constexpr int kSendSeconds = 5;
constexpr auto kCallLater = TextId{24130};
constexpr auto kNoDatabases = TextId{37150};
constexpr auto kNoScripts = TextId{37186};

class Box {
public:
    Box(Board& board, BoxOptions options) : board_(board), options_(std::move(options)) {
        if (!consoleOnly_) return;
        options_.noModem = true;
        options_.resume = options_.online = false;
        options_.userName.clear();
        options_.password.clear();
    }

    void ShowWaitingScreen() const {
        consoleOnly_ ? Wait_BannerLocal() : Wait_BannerModem(board_);
        Init_LogVersion();
    }

    // A log-in at the console takes a line of its own, and the modem's line is opened anew afterwards.
    void Run() {
        while (OnLine(options_.noModem, &Box::ServeCallers) == WaitResult::LocalLogin) {
            OnLine(true, &Box::ServeConsole);
        }
    }

private:
    WaitResult OnLine(bool local, WaitResult (Box::*serve)(LinePort&)) {
        // Without it no line opens, not even the console's, and the box would end as if the sysop had stopped it.
        Init_RequirePortRecord(board_, ComPortRec::kFile);
        LinePort& line = Mode_CreateLine(board_, 0, local);
        const bool open = line.Open(options_.line);
        if (open) line.EndOrphans();
        const WaitResult result = open ? (this->*serve)(line) : WaitResult::End;
        Mode_ExitProc();
        return result;
    }

    WaitResult ServeCallers(LinePort& line) {
        const bool oneCaller = options_.online || !options_.userName.empty();
        do {
            OpenDefaultLanguage();
            const WaitResult result = oneCaller ? WaitResult::Caller : Wait(line);
            if (result != WaitResult::Caller) return result;
            ServeCaller(line);
        } while (!oneCaller && !Box_StopRequested() && Init_CheckDiskSpace(board_, DiskCheck::Box, true));
        return WaitResult::End;
    }

    WaitResult ServeConsole(LinePort& line) {
        OpenDefaultLanguage();
        ServeCaller(line);
        return WaitResult::End;
    }

    WaitResult Wait(LinePort& line) {
        if (consoleOnly_) return Wait_LocalLogin(board_) ? WaitResult::Caller : WaitResult::End;
        // Without them no call is answered, and the box would end as if the sysop had stopped it.
        Init_RequirePortRecord(board_, MailerRec::kFile);
        Init_RequirePortRecord(board_, ModemProfileRec::kFile);
        const auto mailer = DbFile_Read<MailerRec>(board_, 1, board_.port);
        if (!mailer) return WaitResult::End;
        WaitBox box(board_, line, *mailer);
        return box.Wait_Prepare() ? box.Wait_AnswerLoop() : WaitResult::End;
    }

    void ServeCaller(LinePort& line) {
        RunSession(line);
        if (!options_.online) ShowWaitingScreen();
        Lang_Close();
    }

    void RunSession(LinePort& line) {
        Databases databases(board_);
        if (!User_Open(databases) || !Sys_Open(databases) || !Area_Open(databases) || !CmdDb_Open(databases)) {
            TurnAway(line);
            return;
        }
        const auto subscriptions = UserNews_Open(board_);
        if (!subscriptions) return TurnAway(line);

        BoxServices services;
        Session session(board_, databases, line, services);
        const EndSessionOnStop endOnStop(session.terminal());
        session.terminal().settings().ripFactory = TermRip::Create;
        session.terminal().settings().localRip = options_.localRip;
        session.terminal().settings().sysopMayAnswer = platform::TheConsole().HasTerminal();
        // Held for the session, so that its scripts read the files once. Loaded while the console still shows
        // the log, as the databases are.
        const std::shared_ptr<const ScriptVocabulary> vocabulary = Script_LoadVocabulary(session);
        if (!vocabulary) {
            TurnAway(line, kNoScripts);
            Session_Close(session);
            return;
        }
        Scr_FullWindow();
        Log_SetHooks({Log_Discard, Log_Discard});
        if (options_.resume ? Session_Resume(session) : Session_Open(session, {})) {
            // The caller asked to leave: a log-off that a run-time error cut ends the call.
            if (session.logoffStage() != LogoffStage::None) Session_Logoff(session, LogoffKind::HangUp);
            // It must outlast the carrier, as it has the call booked.
            if (!session.record().loggedOff)
                Script_RunStr(session, "VLM.VBB", Box_ScriptArguments(options_), CarrierCheck::Off);
            // Told to stop, the box books the call of a session script that was cut off before its log-off.
            if (Box_StopRequested() && !session.record().openedAs.empty()) Session_Logoff(session, LogoffKind::HangUp);
        } else if (options_.resume && line.port().Carrier()) {
            // The call that broke cannot go on. The line is hung up as the box ends.
            TellToCallLater(line);
        }
        Session_Close(session);
    }

    // The lines before it in the log say why. The next wait hangs up.
    static void TurnAway(LinePort& line, TextId why = kNoDatabases) {
        Log_Write(Lang_SysText(why), 0, LogCategory::Error);
        TellToCallLater(line);
    }

    static void TellToCallLater(LinePort& line) {
        static_cast<void>(
            line.port().WriteAll("\r\n" + Lang_Text(kCallLater) + "\r\n", Timer_SecsToTicks(kSendSeconds)));
    }

    // Without one, the texts name their numbers.
    void OpenDefaultLanguage() const { static_cast<void>(Lang_Open(board_, 0)); }

    Board& board_;
    BoxOptions options_;
    bool consoleOnly_ = Box_ConsoleOnly(board_, options_);
};

}  // namespace

int Box_Main(std::span<const std::string> arguments) {
    Board& board = Init_InitUnit();
    Dpmi_InitUnit();
    if (Init_HelpWanted(arguments)) {
        Box_ShowHelp();
        return EXIT_SUCCESS;
    }
    if (!Init_CheckDos() || !Init_TakePort(board, arguments)) return EXIT_SUCCESS;
    BoxOptions options = Box_ReadOptions(arguments);
    if (!Init_Startup(board, StartupMode::Box, LogKind::Bbs)) return EXIT_FAILURE;
    Swap_InitUnit(board);
    Box_CatchSignals();
    Chat_EndLeftBehind(board);
    if (options.fromDoorFile) Box_ReadDoorFile(board, options);
    if (options.dropSession) Session_DropSaved(board);

    Box box(board, options);
    box.ShowWaitingScreen();
    Log_Open(board, LogKind::Bbs);
    Log_Write("Command: " + options.commandText, 2, LogCategory::Bbs);
    if (!Init_CheckDiskSpace(board, DiskCheck::Box, true)) return EXIT_SUCCESS;

    box.Run();
    PortStat_Set(board, kOwnPort, PortCommand::Down);
    return Box_StopRequested() ? kExitBreak : EXIT_SUCCESS;
}

}  // namespace vlm
