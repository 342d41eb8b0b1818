/*
 * Runs one netcall from start to end, whether we call or answer. Both entry points set the port's
 * status and work through a Netcall object, which holds the system's buffers and runs the
 * configured commands before and after. Once Begin has succeeded, the mail is chosen and
 * transferred, or an outside program does it, and Finish settles the outcome on success and
 * failure alike. An answered call tries EMSI first where it may and falls back to the name
 * prompts. If the program exits in between, a handler does the necessary part of the cleaning up.
 */
#include "mailer/netcall.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "areas/netcall_buffers.h"
#include "comm/modem/line_port.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_status.h"
#include "foundation/io/semaphore.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "mailer/dial_loop.h"
#include "mailer/dialogue.h"
#include "mailer/exchange.h"
#include "mailer/login.h"
#include "mailer/options.h"
#include "mailer/screen.h"
#include "mailer/statistics.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;

constexpr auto kTextCalling = TextId{35526};
constexpr auto kTextNotCalling = TextId{35529};
constexpr auto kTextCallerRelease = TextId{35532};
constexpr auto kTextCallerBusy = TextId{35535};
constexpr auto kTextUnknownSystem = TextId{35538};
constexpr auto kTextUnknownSystemEnd = TextId{35541};
constexpr auto kTextAnsweringActivity = TextId{35547};
constexpr auto kTextAnswering = TextId{35550};
constexpr auto kTextNotAnswering = TextId{35553};
constexpr auto kTextCalledRelease = TextId{35556};
constexpr auto kTextCalledBusy = TextId{35559};

// A netcall with a known system, for as long as it holds the system's buffers. If the program ends meanwhile, by a
// signal, a run-time error or a command of the sysop's, it still cleans up and lets them go.
class Netcall {
public:
    // Keeps references to the mailer and the system, which must outlive the object. Waiting for
    // the buffers happens here, up to 60 seconds for a call of ours, but whether they were
    // obtained shows only in HoldsBuffers or Begin.
    Netcall(const Mailer& mailer, const SystemRec& system, Side side, std::string_view loginName = {})
        : mailer_(mailer),
          system_(system),
          side_(side),
          loginName_(loginName),
          // A caller who is on the line cannot be kept waiting for long.
          buffers_(mailer.board, Buffer_Semaphore(system), side == Side::Calling ? 60s : 10s),
          exchange_(mailer, system, side) {
        // The static makes the registration happen once, however many netcalls one run makes. The
        // handler finds the current one through running_, so there must be no two at a time.
        [[maybe_unused]] static const int registered = std::atexit(AbortExit);
        running_ = this;
    }
    Netcall(const Netcall&) = delete;
    Netcall& operator=(const Netcall&) = delete;
    // After this the exit handler has nothing to do, and cannot reach an object that is gone.
    ~Netcall() { running_ = nullptr; }

    Exchange& exchange() { return exchange_; }

    // False while another port holds the system's buffers.
    [[nodiscard]] bool HoldsBuffers() const { return static_cast<bool>(buffers_); }

    // Finish must follow a success.
    [[nodiscard]] bool Begin() {
        if (!buffers_) Mailer_Complain(side_ == Side::Calling ? kTextCallerBusy : kTextCalledBusy);
        // The directories are cleared only while the buffers are held. After a false return no
        // command has run and nothing needs Finish.
        if (!buffers_ || !exchange_.ClearDirs()) return false;
        const PortDataRec& port = mailer_.board.portData;
        RunHook(side_ == Side::Calling ? port.beforeCallCommand : port.beforeAnswerCommand, true);
        // Set only after the command has run: if the program ends during it, the exit handler
        // gives back the buffers but does not settle an exchange that has not begun.
        cleanUpDue_ = true;
        return true;
    }

    // Success is judged by the exit code or by a file that the program leaves, as the record says.
    // A program without any exit code counts as failed in both cases.
    [[nodiscard]] bool CallExternally() {
        const auto call = DbFile_Read<ExtCallRec>(mailer_.board, system_.externalCall);
        if (!call) return false;
        const auto exitCode = Swap_RunCommand(mailer_.board, &mailer_.line, Filled(call->command)).exitCode;
        const bool succeeded =
            exitCode && (call->checkExitCode ? *exitCode == call->successExitCode : Dos_FileExists(call->successFile));
        if (succeeded) exchange_.NoteExternalSuccess();
        // Set after a failure too, so that Finish leaves out AfterSession whenever the program was
        // tried. Without a call record it stays false.
        external_ = true;
        return succeeded;
    }

    // Takes the figures first, before the command and AfterSession can change what they are read
    // from. The buffers are given back only when the exchange is settled, so that no other port
    // gets them half done.
    NetcallResult Finish(bool succeeded, Seconds start) {
        const NetcallFigures figures{.start = start,
                                     .speed = mailer_.line.connectSpeed(),
                                     .bytesReceived = exchange_.BytesReceived(),
                                     .bytesSent = exchange_.BytesToSend()};
        const PortDataRec& port = mailer_.board.portData;
        RunHook(side_ == Side::Calling ? port.afterCallCommand : port.afterAnswerCommand, succeeded);
        // Cleared before AfterSession, so that an exit during it does not start it a second time
        // from the handler.
        cleanUpDue_ = false;
        const bool delivered = external_ || exchange_.AfterSession();
        if (!buffers_.Release()) Mailer_Complain(side_ == Side::Calling ? kTextCallerRelease : kTextCalledRelease);
        // The statistics count a session that succeeded even if AfterSession then fails, although
        // the result is Failed in that case. An unlisted system gets none.
        if (succeeded && !system_.unlisted) {
            Netcall_Statistics(mailer_.board, *mailer_.databases.systems, system_.shortName, figures);
        }
        return succeeded && delivered ? NetcallResult::Done : NetcallResult::Failed;
    }

private:
    // Leaving through exit does not unwind the stack, so the Netcall of the interrupted function
    // still exists and can be used here. The pointer is emptied first, so that a second entry does
    // nothing.
    static void AbortExit() {
        Netcall* const call = std::exchange(running_, nullptr);
        if (call == nullptr) return;
        // As in Finish, the exchange is settled while the buffers are still held.
        if (call->cleanUpDue_) static_cast<void>(call->exchange_.AfterSession());
        call->buffers_.Release();
        PortStat_EndRun(call->mailer_.board);
    }

    CommandLine Filled(std::string_view pattern) const {
        const PortDataRec& port = mailer_.board.portData;
        CommandLine command(pattern);
        command.Fill("@S", system_.shortName)
            .Fill("@P", Sys_Dir(mailer_.board, system_))
            .Fill("@O", port.sendDir)
            .Fill("@I", port.receiveDir);
        return command;
    }

    // Nothing runs for a blank command. The before commands get true for @K, as there is no
    // outcome yet, and @U is empty for a call of ours.
    void RunHook(std::string_view pattern, bool succeeded) const {
        if (Str_Trim(pattern).empty()) return;
        CommandLine command = Filled(pattern);
        command.Fill("@I", mailer_.board.portData.receiveDir)
            .Fill("@U", loginName_)
            .Fill("@K", Str_BoolText(succeeded));
        Swap_RunCommand(mailer_.board, &mailer_.line, std::move(command));
    }

    static inline Netcall* running_ = nullptr;

    const Mailer& mailer_;
    const SystemRec& system_;
    Side side_;
    std::string loginName_;
    // Declared before the exchange, so it is obtained before the exchange is built and destroyed
    // after it.
    SemaphoreGuard buffers_;
    Exchange exchange_;
    bool cleanUpDue_ = false;
    bool external_ = false;
};

NetcallResult Call(const Mailer& mailer, const NetcallOptions& options) {
    // Taken before the lookup and the wait for the buffers, so the figures count that time as
    // well.
    const Seconds start = Date_Now();
    auto system = Sys_ReadAny(*mailer.databases.systems, options.system);
    if (!system) {
        Mailer_Complain(kTextUnknownSystem, options.system + Lang_SysText(kTextUnknownSystemEnd));
        return NetcallResult::Failed;
    }
    Mailer_ShowStatus({.system = system->shortName.str(), .packer = system->packer});

    Netcall call(mailer, *system, Side::Calling);
    if (!call.Begin()) return NetcallResult::Failed;
    if (system->externalCall != 0) return call.Finish(call.CallExternally(), start);
    // A system with an outside program has left by now, so the choice of mail and the dialling
    // concern our own protocols alone.
    if (call.exchange().ChooseBuffers(options.pollKind)) {
        return call.Finish(Netcall_DialLoop(mailer, *system, options, call.exchange()), start);
    }
    Mailer_Complain(kTextNotCalling);
    // Begin has succeeded, so even a netcall without mail to choose has to clean up, run the after
    // command and give the buffers back.
    return call.Finish(false, start);
}

// Nothing when the caller does not take our EMSI_DAT, which waits until its buffers are ours.
std::optional<NetcallResult> AnswerKnown(const Mailer& mailer, Dialogue& dialogue, std::string_view loginName,
                                         Seconds start, const NetCaller& caller, const EmsiAnswer* emsi) {
    const SystemRec& system = caller.system;
    const PhoneEntry& phone = system.phones.front();
    NetcallStatus status{.system = system.shortName.str(),
                         .number = phone.number.str(),
                         .packer = system.packer,
                         .protocol = phone.protocol};
    Mailer_ShowStatus(status);
    Mailer_ShowPartner(Side::Answering, system.netName);
    PortStat_Set(mailer.board, kOwnPort, PortCommand::Poll, "Incomming/Poll: " + status.system);

    Netcall call(mailer, system, Side::Answering, loginName);
    // Without the buffers our packet is not sent: Begin then fails, and the caller is told that
    // now is not the time. If the packet goes out and is not taken, the return ends this Netcall
    // before any command has run.
    if (emsi && call.HoldsBuffers() && !Emsi_Reply(dialogue, *emsi)) return std::nullopt;
    if (!call.Begin()) {
        Zer_Refuse(mailer.line, dialogue, kNotNowLine);
        return NetcallResult::Failed;
    }
    Exchange& exchange = call.exchange();
    if (!exchange.ChooseBuffers(caller.poll)) {
        Mailer_Complain(kTextNotAnswering);
        Zer_Refuse(mailer.line, dialogue, kNotNowLine);
        return call.Finish(false, start);
    }
    // The amount is known only once the buffers are chosen, so the status is shown a second time.
    status.bytesToSend = exchange.BytesToSend();
    Mailer_ShowStatus(status);
    // An EMSI caller has finished its handshake by taking our packet, while one who logged in by
    // name still has it to do. If it fails, no transfer is started.
    const bool ready = emsi || Zer_AnswerHandshake(mailer.line, dialogue);
    return call.Finish(ready && exchange.Transfer(phone.protocol), start);
}

NetcallResult Answer(const Mailer& mailer, std::string_view loginName) {
    const Seconds start = Date_Now();
    Dialogue dialogue(mailer.line.port());
    // EMSI is tried when no login name was given or when it is the EMSI one. Another name means
    // that the caller has already chosen the prompts.
    const bool mayBeEmsi = mailer.settings.emsiOn && (loginName.empty() || loginName == kEmsiLoginName);
    if (const std::optional<EmsiAnswer> emsi = mayBeEmsi ? Emsi_Answer(mailer, dialogue, loginName) : std::nullopt) {
        // As after any EMSI that fails, the caller may still log in by name.
        if (const auto result = AnswerKnown(mailer, dialogue, loginName, start, emsi->caller, &*emsi)) return *result;
    }
    const ZerLogin login = Zer_LoginAnswer(mailer, dialogue, loginName);
    if (!login.caller) return login.noNetcall ? NetcallResult::NoNetcall : NetcallResult::Failed;
    // Reading the result directly relies on the null pointer: AnswerKnown returns nothing only
    // when it was given an EMSI answer.
    return *AnswerKnown(mailer, dialogue, loginName, start, *login.caller, nullptr);
}

}  // namespace

NetcallResult Netcall_DialPoll(const Mailer& mailer, const NetcallOptions& options) {
    PortStat_Set(mailer.board, kOwnPort, PortCommand::Poll, "Dial/Poll: " + options.system);
    Mailer_Log(kTextCalling, 0, LogCategory::Caller, options.system);
    Mailer_ShowPartner(Side::Calling, options.system);
    // Call returns here whatever its outcome, so the port goes back to waiting after a failure
    // too.
    const NetcallResult result = Call(mailer, options);
    PortStat_Set(mailer.board, kOwnPort, PortCommand::Wait);
    return result;
}

NetcallResult Netcall_IncomingPoll(const Mailer& mailer, std::string_view loginName) {
    PortStat_Set(mailer.board, kOwnPort, PortCommand::Speed, Str_LongToText(mailer.line.connectSpeed()));
    // A general text stands in until the caller is known; AnswerKnown then puts the system's name
    // in its place.
    PortStat_Set(mailer.board, kOwnPort, PortCommand::Poll, Lang_SysText(kTextAnsweringActivity));
    Mailer_Log(kTextAnswering, 0, LogCategory::Called);
    const NetcallResult result = Answer(mailer, loginName);
    PortStat_Set(mailer.board, kOwnPort, PortCommand::Wait);
    return result;
}

}  // namespace vlm
