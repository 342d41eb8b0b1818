/*
 * Calls one system again and again until a transfer succeeds, a limit is reached or the sysop
 * gives up. Each try waits for a quiet line, picks the next phone entry, dials, logs in by EMSI or
 * by prompts, transfers and hangs up. One status record lives through all tries: it holds the
 * entry last dialled and the counts that end the loop, and is also what the screen shows.
 */
#include "mailer/dial_loop.h"

#include <optional>
#include <utility>

#include "comm/modem/line_port.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/records/cost_db.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "mailer/dialogue.h"
#include "mailer/exchange.h"
#include "mailer/login.h"
#include "mailer/options.h"
#include "mailer/screen.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr auto kTextCountdown = TextId{35508};
constexpr auto kTextCountdownEnd = TextId{35511};
constexpr auto kTextListening = TextId{35514};
constexpr auto kTextRinging = TextId{35517};
constexpr auto kTextDialling = TextId{35520};
constexpr auto kTextDiallingCount = TextId{35523};

constexpr int kPhoneEntries = 8;
constexpr int kQuietSeconds = 8;
constexpr int kMostRingingSeconds = 60;
constexpr int kBeforeHangUpMs = 2000;
constexpr Byte kEscape = 27;

// A key ends it early. False for Esc.
bool CountDown(std::int32_t seconds) {
    TimerRec timer;
    Timer_StartSeconds(timer, seconds);
    std::optional<platform::Key> key;
    // The key is taken after each pass, so a pressed key ends the loop at the next test and is
    // still there for the check for Esc.
    for (std::int32_t shown = -1; !key && !Timer_Expired(timer); key = platform::TheConsole().TakeKey()) {
        // The exchange stores the new value and returns the old one, so the line is rewritten only
        // when the second changes. Starting from -1 makes the first pass show it.
        if (const std::int32_t left = Timer_SecsLeft(timer); std::exchange(shown, left) != left) {
            Log_Show(Lang_SysText(kTextCountdown) + Str_LongToText(left) + Lang_SysText(kTextCountdownEnd) + '\r');
        }
        MTask_ReleaseSlice();
    }
    Log_ShowLine("");
    // Time running out leaves no key and counts as going on, like any key but Esc.
    return !key || key->ascii != kEscape;
}

// Dialling would pick up a call that is just coming in.
void WaitWhileRinging(LinePort& line) {
    if (line.profile().ringBeforeDial == RingDetection::Off) return;
    Log_ShowLine(Lang_SysText(kTextListening));
    TimerRec overall;
    TimerRec quiet;
    // Each ring restarts the quiet timer but not the overall one. Dialling thus waits for 8
    // seconds without a ring, yet a line that keeps ringing holds it up for 60 at most. A key also
    // ends the wait, and here Esc is no different from the others.
    Timer_StartSeconds(overall, kMostRingingSeconds);
    Timer_StartSeconds(quiet, kQuietSeconds);
    while (!Timer_Expired(quiet) && !Timer_Expired(overall) && !platform::TheConsole().TakeKey()) {
        if (line.Ringing(RingWatch::BeforeDial)) {
            Log_ShowLine(Lang_SysText(kTextRinging));
            Timer_StartSeconds(quiet, kQuietSeconds);
        }
        MTask_ReleaseSlice();
    }
}

void Dial(LinePort& line, const PhoneEntry& phone, const NetcallStatus& status) {
    // The entry's own command goes to the modem before the number is dialled.
    if (!phone.modemCommand.empty()) {
        Log_ShowLine(phone.modemCommand);
        line.modem().CommandText(phone.modemCommand.str() + '\r');
    }
    Mailer_Log(kTextDialling, 0, LogCategory::Caller,
               Str_LongToText(status.phoneEntry) + Lang_SysText(kTextDiallingCount) + Str_LongToText(status.dialCount));
    Log_ShowLine("ATD" + status.number);
    line.modem().Dial(status.number);
}

}  // namespace

int Netcall_NextPhoneEntry(std::uint8_t mask, int current) {
    for (int step = 0; step < kPhoneEntries; ++step) {
        // Starts behind the current entry and tests that one last. With entries 1 and 3 in the
        // mask, 1 leads to 3, and 3 goes past 8 back to 1. If only the current entry is selected,
        // it is returned again.
        const int entry = (current + step) % kPhoneEntries + 1;
        if (Flags_TestBit(mask, entry)) return entry;
    }
    return 1;
}

bool Netcall_DialLoop(const Mailer& mailer, SystemRec& system, const NetcallOptions& options, Exchange& exchange) {
    LinePort& line = mailer.line;
    NetcallStatus status{.system = system.shortName.str(), .packer = system.packer};
    line.InitModem();
    bool succeeded = false;
    bool aborted = false;
    do {
        // There is no wait before the first try. Esc can return at once, because the try before
        // has already hung up.
        if (status.dialCount > 0 && !CountDown(options.delaySeconds)) return false;
        WaitWhileRinging(line);
        line.port().FlushBuffers(true, true);

        status.phoneEntry = Netcall_NextPhoneEntry(options.phoneMask, status.phoneEntry);
        // Entries count from 1 and the array from 0.
        const PhoneEntry& phone = system.phones.at(static_cast<std::size_t>(status.phoneEntry) - 1);
        status.number = Str_Left(Cost_TranslateNumber(mailer.board, phone.number), 30);
        status.protocol = phone.protocol;
        status.bytesToSend = exchange.BytesToSend();
        Mailer_ShowStatus(status);
        Dial(line, phone, status);
        // Catches an abort during dialling. Once there is a connection, the dialogue's own flag
        // replaces it below.
        aborted = Async_Status() == PortStatus::Aborted;

        if (line.EvalConnect()) {
            PortStat_Set(mailer.board, kOwnPort, PortCommand::Speed, Str_LongToText(line.connectSpeed()));
            Dialogue dialogue(line.port());
            const bool byEmsi = Netcall_UsesEmsi(system);
            // An EMSI handshake that fails for noise or time only ends the try; one that the called system refuses is a
            // failed log-in, as a refused prompt log-in is.
            const EmsiCall emsi = byEmsi ? Emsi_Caller(mailer, dialogue, system, options.pollKind) : EmsiCall::Failed;
            if (byEmsi ? emsi == EmsiCall::Agreed : Zer_LoginCaller(mailer.board, dialogue, system, options.pollKind)) {
                // After EMSI the protocol comes from the first phone entry, whichever one was
                // dialled.
                succeeded = exchange.Transfer(byEmsi ? system.phones.front().protocol : phone.protocol);
                if (!succeeded) ++status.failedTransfers;
            } else if (!byEmsi || emsi == EmsiCall::Refused) {
                ++status.failedLogins;
            }
            aborted = dialogue.aborted();
        }
        Timer_Delay(kBeforeHangUpMs);
        line.HangUp();
        // Unanswered calls count as tries too, but not as failed log-ins or transfers, so
        // options.tries is what limits them.
        ++status.dialCount;
    } while (!succeeded && !aborted && status.dialCount < options.tries && status.failedLogins < options.mostFailures &&
             status.failedTransfers < options.mostFailures);
    return succeeded;
}

}  // namespace vlm
