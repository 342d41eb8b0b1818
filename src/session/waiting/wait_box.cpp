#include "session/waiting/wait_box.h"

#include <utility>

#include "comm/modem/line_port.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/startup/system_info.h"
#include "foundation/util/numbers.h"
#include "platform/console.h"
#include "session/shutdown.h"

namespace vlm {
namespace {

constexpr auto kFreeHandles = TextId{37138};
constexpr auto kEndedBySysop = TextId{37144};
constexpr auto kLineGone = TextId{37153};

constexpr int kPortListSeconds = 30;
constexpr char kCtrlC = '\x03';

std::int32_t InSeconds(std::int32_t minutes) { return Saturate32(std::int64_t{minutes} * kSecsPerMinute); }

bool IsAlt(const platform::Key& key, char letter) { return key == platform::AltKey(letter); }
bool IsScan(const platform::Key& key, std::uint8_t scan) { return key.ascii == 0 && key.scan == scan; }
bool IsLoginKey(const platform::Key& key) { return key.ascii == 'K' || key.ascii == 'k'; }

std::optional<platform::Key> PollKey(ScreenSaver& saver) {
    const std::optional<platform::Key> key = platform::TheConsole().TakeKey();
    saver.Control(key ? ScreenSaver::Command::Stop : ScreenSaver::Command::Tick);
    return key;
}

// A modem frames each result in line ends, which would fill the panel with empty lines.
void Wait_EchoChar(char character, bool& lineOpen) {
    if (static_cast<Byte>(character) >= ' ') {
        Log_Show({&character, 1});
        lineOpen = true;
    } else if (std::exchange(lineOpen, false)) {
        Log_ShowLine("");
    }
}

}  // namespace

bool Wait_LocalLogin(const Board& board) {
    ScreenSaver saver(InSeconds(board.globData.screenSaverMinutes));
    PortStat_Set(board, kOwnPort, PortCommand::Wait);
    bool login = false;
    while (!login && !Box_StopRequested()) {
        const std::optional<platform::Key> key = PollKey(saver);
        if (key && IsAlt(*key, 'X')) break;
        login = key && IsLoginKey(*key);
        if (!key) MTask_ReleaseSlice();
    }
    PortStat_Set(board, kOwnPort, PortCommand::Down);
    return login;
}

WaitBox::WaitBox(Board& board, LinePort& line, const MailerRec& mailer)
    : board_(board),
      line_(line),
      mailer_(mailer),
      events_(board),
      eventWindow_(events_, Wait_EventListRect()),
      saver_(InSeconds(board.globData.screenSaverMinutes)) {}

WaitBox::~WaitBox() { line_.FreeModem(); }

bool WaitBox::Wait_Prepare() {
    // The events may be rebuilt by another port, or damaged until the sysop mends them: then they come later, and
    // meanwhile the box answers calls.
    static_cast<void>(events_.OpenFile());
    HookLine();
    if (!line_.LoadModem()) return false;
    line_.HangUpAndSetUpModem();
    // A caller without a modem, under socat or sshd, is the line's only call, and it has been hung up or has left.
    if (line_.IsGone()) {
        Log_Write(Lang_SysText(kLineGone), 0, LogCategory::Mailer);
        return false;
    }
    line_.InitModem();
    return true;
}

WaitResult WaitBox::Wait_AnswerLoop() {
    PortStat_Set(board_, kOwnPort, PortCommand::Wait);
    Log_ShowLine(Lang_SysText(kFreeHandles) + Str_LongToText(Dos_FreeHandles()));
    eventWindow_.Refresh();
    Wait_StartTimers();
    Wait_ShowKeys();

    std::optional<WaitResult> result;
    while (!result && !Box_StopRequested()) {
        const std::optional<platform::Key> key = PollKey(saver_);
        if (key) result = HandleKey(*key);
        if (result) break;
        Wait_ReinitTick();
        Wait_RunDueEvents();
        Wait_StatusTick();
        MTask_ReleaseSlice();

        const bool call = line_.Ringing(RingWatch::WaitingForCall) || (key && key->ascii == 'A');
        if (call) StopSaver();
        if (call && line_.CheckIsdnCall() && Wait_Connect()) result = WaitResult::Caller;
        if (call || key) Wait_ShowKeys();
    }
    PortStat_Set(board_, kOwnPort, PortCommand::Down);
    return result.value_or(WaitResult::End);
}

std::optional<WaitResult> WaitBox::HandleKey(const platform::Key& key) {
    if (IsLoginKey(key)) return WaitResult::LocalLogin;
    if (IsAlt(key, 'X')) {
        Log_Write(Lang_SysText(kEndedBySysop), 0, LogCategory::Mailer);
        return WaitResult::End;
    }
    if (key.ascii == '~') {
        Scr_Clear();
        ScreenSaver::Fly();
        return WaitResult::End;
    }
    if (key.ascii == kCtrlC) {
        Box_RequestStop();
    } else if (IsAlt(key, 'E')) {
        eventWindow_.Run();
        rescan_ = true;
    } else if (IsAlt(key, 'I')) {
        line_.InitModem(InitStrings::Setup);
        line_.InitModem(InitStrings::Standard);
    } else if (IsAlt(key, 'J')) {
        Swap_RunShell(board_, &line_);
    } else if (IsScan(key, platform::scan::kF1)) {
        Wait_ShowHelp();
    } else if (IsScan(key, platform::scan::kLeft)) {
        eventWindow_.StepBack();
    } else if (IsScan(key, platform::scan::kRight)) {
        eventWindow_.StepForward();
    }
    return std::nullopt;
}

void WaitBox::HookLine() {
    line_.port().SetAbortTest(Line_CtrlXAbort);
    line_.port().SetCharHook([lineOpen = false](char character) mutable { Wait_EchoChar(character, lineOpen); });
}

void WaitBox::Wait_Redraw() {
    Wait_BannerModem(board_);
    Wait_ShowPorts(board_);
    Wait_ShowStatus(board_, next_);
    Wait_ShowKeys();
    eventWindow_.Refresh();
    HookLine();
}

void WaitBox::Wait_StartTimers() {
    Timer_StartSeconds(reinitTimer_, InSeconds(mailer_.modemInitMinutes));
    statusTimer_ = portListTimer_ = {};
}

void WaitBox::Wait_ReinitTick() {
    if (mailer_.modemInitMinutes <= 0 || !Timer_Expired(reinitTimer_)) return;
    StopSaver();
    line_.InitModem();
    Timer_StartSeconds(reinitTimer_, InSeconds(mailer_.modemInitMinutes));
}

void WaitBox::Wait_StatusTick() {
    if (saver_.running() || !Timer_Expired(statusTimer_)) return;
    Timer_StartSeconds(statusTimer_, 1);
    if (Timer_Expired(portListTimer_)) {
        board_.globData = DbFile_Read<GlobDataRec>(board_).value_or(board_.globData);
        Log_UpdateLevel(board_);
        Timer_StartSeconds(portListTimer_, kPortListSeconds);
        Wait_ShowPorts(board_);
    }
    Wait_ShowStatus(board_, next_);
}

}  // namespace vlm
