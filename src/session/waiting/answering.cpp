// How the waiting box takes a call.
#include "comm/modem/line_port.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "platform/console.h"
#include "session/shutdown.h"
#include "session/waiting/wait_box.h"

namespace vlm {
namespace {

constexpr auto kRinging = TextId{37087};
constexpr auto kAnsweringKeys = TextId{37090};
constexpr auto kAbandoned = TextId{37093};
constexpr auto kWillRefuse = TextId{37096};
constexpr auto kTooSlow = TextId{37114};
constexpr auto kRefused = TextId{37117};
constexpr auto kNoConnect = TextId{37120};
constexpr auto kOutsideHours = TextId{37123};

constexpr char kCtrlA = '\x01';
constexpr char kCtrlB = '\x02';
constexpr int kConnectSeconds = 60;
constexpr int kResultTicks = 5;
constexpr int kSendSeconds = 5;
constexpr int kTooSlowPauseMs = 5000;
constexpr int kAfterHangUpMs = 2000;

void LogMailer(TextId text, int level) { Log_Write(Lang_SysText(text), level, LogCategory::Mailer); }

// A caller who takes nothing loses only this text.
void Send(LinePort& line, const std::string& text) {
    static_cast<void>(line.port().WriteAll(text, Timer_SecsToTicks(kSendSeconds)));
}

}  // namespace

bool WaitBox::Wait_Connect() {
    if (!InAnswerWindow()) {
        Log_ShowLine(Lang_SysText(kOutsideHours));
        return false;
    }
    Log_Write(Lang_SysText(kRinging) + Str_LongToText(board_.portData.portNumber), 0, LogCategory::Mailer);
    StatusLine_Show(Lang_SysText(kAnsweringKeys));
    line_.Answer();

    const Verdict verdict = AwaitConnect();
    if (verdict == Verdict::TurnedAway || verdict == Verdict::NoConnection || verdict == Verdict::HandedOver) {
        if (verdict != Verdict::HandedOver) line_.HangUp();
        Timer_Delay(kAfterHangUpMs);
        line_.InitModem();
    }
    return verdict == Verdict::Accepted;
}

bool WaitBox::InAnswerWindow() const {
    const Seconds now = Date_Now();
    const int day = Date_DayOfWeek(now) - 1;
    return mailer_.callStart.at(day) <= now % kSecsPerDay && now % kSecsPerDay <= mailer_.callEnd.at(day);
}

WaitBox::Verdict WaitBox::AwaitConnect() {
    TimerRec timer;
    Timer_StartSeconds(timer, kConnectSeconds);
    bool refuse = false;
    while (!Timer_Expired(timer) && !Box_StopRequested()) {
        const platform::Key key = platform::TheConsole().TakeKey().value_or(platform::Key{});
        if (key.ascii == kCtrlA) {
            LogMailer(kAbandoned, 2);
            return Verdict::Abandoned;
        }
        if (key.ascii == kCtrlB) {
            LogMailer(kWillRefuse, 2);
            refuse = true;
        }
        Wait_StatusTick();
        line_.modem().WaitResult(kResultTicks);
        const PortStatus status = Async_Status();
        const int statusNumber = Async_StatusNumber();
        if (status == PortStatus::Ok || status == PortStatus::Ring || status == PortStatus::Timeout) {
            MTask_ReleaseSlice();
            continue;
        }
        // With a CONNECT, the only call that is not ours is one that a special result handed to its program.
        if (status == PortStatus::Connect && !line_.EvalConnect()) return Verdict::HandedOver;
        const Verdict verdict = status == PortStatus::Connect ? Greet(refuse) : Verdict::NoConnection;
        if (verdict == Verdict::NoConnection) {
            Log_Write('"' + line_.modem().LastResult() + "\" Async: " + Str_LongToText(statusNumber), 0,
                      LogCategory::Modem);
        }
        return verdict;
    }
    LogMailer(kNoConnect, 2);
    return Verdict::NoConnection;
}

WaitBox::Verdict WaitBox::Greet(bool refuse) {
    Timer_Delay(Saturate32(line_.profile().connectDelaySeconds * std::int64_t{1000}));
    if (!line_.port().Carrier()) return Verdict::NoConnection;
    Send(line_, "\n\rConnect to " + board_.globData.boxName.str() +
                    " - Port: " + Str_LongToText(board_.portData.portNumber) + " with " +
                    Str_LongToText(line_.connectSpeed()) + " BPS\r\n");

    if (line_.connectSpeed() < mailer_.minSpeed) {
        TurnAway(kTooSlow, mailer_.tooSlowLine, mailer_.tooSlowFile);
        Timer_Delay(kTooSlowPauseMs);
        return Verdict::TurnedAway;
    }
    if (!refuse && mailer_.acceptCallers) return Verdict::Accepted;
    TurnAway(kRefused, mailer_.refusedLine, mailer_.refusedFile);
    return Verdict::TurnedAway;
}

void WaitBox::TurnAway(TextId reason, std::string_view notice, std::string_view file) {
    LogMailer(reason, 1);
    Send(line_, "\r\n" + std::string(notice) + "\r\n");
    if (!file.empty()) line_.SendFile(file);
}

}  // namespace vlm
