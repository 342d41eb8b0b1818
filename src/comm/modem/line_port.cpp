/*
 * Takes one serial line from the opening of its port to the hang-up: a port record selects the
 * driver, a modem profile selects and teaches the modem, and the result of a call decides the
 * speeds and whether the caller is served. Open or Attach has to come first and LoadModem second,
 * since the call steps work on both objects. Outcomes travel through the shared Async status as
 * well as through the modem's last result text. The modem is built on the port, so closing frees
 * the modem first. Mode_CreateLine keeps one line for the program, and Mode_ExitProc disposes of
 * it.
 */
#include "comm/modem/line_port.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

#include "comm/modem/isdn_calls.h"
#include "comm/port/fossil_port.h"
#include "comm/port/none_port.h"
#include "comm/port/uart_port.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_lock.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/startup/program_end.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "platform/console.h"
#include "platform/wire.h"

namespace vlm {
namespace {

constexpr std::string_view kUnit = "VLM_MODE";

constexpr auto kTextHangingUp = TextId{37203};
constexpr auto kTextInitModem = TextId{37206};
constexpr auto kTextSpeedNotAccepted = TextId{37224};
constexpr auto kTextSpecialResult = TextId{37227};
constexpr auto kTextTimeout = TextId{37230};
constexpr auto kTextAborted = TextId{37233};
constexpr auto kTextFossilFound = TextId{37236};
constexpr auto kTextCapiFound = TextId{37239};
constexpr auto kTextIsdnReady = TextId{37242};
constexpr auto kTextUnsupportedKind = TextId{37245};
constexpr auto kTextPortFailed = TextId{37248};
constexpr auto kTextNoFossil = TextId{37251};

// The exit code of the process when the record names a kind of port that OpenDriver has no case
// for.
constexpr int kExitUnsupportedPort = 10;
// These hold from the moment of opening. ConfigurePort takes two of them back once the port works,
// and Close(false) takes back the two that act on closing.
constexpr PortOptions kOpenOptions = kPortPartialReads | kPortKeepTerminator | kPortPartialWrites |
                                     kPortRestoreOnClose | kPortDropLinesOnClose | kPortRaiseLinesOnOpen;

// Profile seconds become timer ticks with this factor: a wait of 5 seconds is 90 ticks.
constexpr std::int64_t kProfileTicksPerSecond = 18;
// The length of one tick in whole milliseconds. A command pause of 500 ms becomes 500 / 55 = 9
// ticks, and a pause under 55 ms becomes none.
constexpr int kMsPerTick = 55;
// Hayes register S0 holds the number of rings before the modem answers by itself; 0 turns that
// off.
constexpr int kAutoAnswerRegister = 0;
constexpr int kRingWaitTicks = 2;
constexpr int kTildePauseMs = 500;
constexpr int kAnswerSettleMs = 100;
constexpr int kHangUpTries = 5;
constexpr int kDefaultHangUpMs = 3000;
constexpr int kAfterHangUpMs = 500;
constexpr int kDrainSeconds = 3;
constexpr int kSendFileStallSeconds = 30;

void ShowOpening(std::string_view driver) { Log_ShowLine("\xFE Init " + std::string(driver)); }

void LogPortError(const std::string& text) { Log_WriteUnit(kUnit, text, {}, 0, LogCategory::Error); }

void LogModem(const std::string& text) { Log_Write(text, 0, LogCategory::Modem); }

// Mode_CreateLine and Mode_ExitProc share this holder. It is empty before the line is made and
// again after it is disposed.
std::unique_ptr<LinePort>& TheLine() {
    static std::unique_ptr<LinePort> line;
    return line;
}

}  // namespace

// Opens nothing. InitPort or Attach works out localMode_ again once the kind of port is known.
LinePort::LinePort(Board& board, std::size_t minimumBuffer, bool local)
    : board_(board), minimumBuffer_(minimumBuffer), local_(local), localMode_(local) {}

// After an earlier Close there is no port left, so a call that was kept up for the next program is
// not dropped here.
LinePort::~LinePort() { Close(true); }

bool LinePort::Open(const LineOverrides& overrides) {
    // The record is read before the old port is closed, so a failed read leaves the line as it
    // was.
    const auto record = DbFile_Read<ComPortRec>(board_, 1, board_.port);
    if (!record) return false;
    // Gives up the old driver before a new one is opened. The modem goes with it, so LoadModem has
    // to be called again.
    Close(false);
    settings_ = *record;
    // Without a connect speed of its own the call is taken to run at the port speed: an override
    // of only portSpeed 2400 sets both to 2400. With neither given, this is 0.
    connectSpeed_ = overrides.connectSpeed > 0 ? overrides.connectSpeed : overrides.portSpeed;
    if (overrides.portSpeed > 0) settings_.speed = overrides.portSpeed;
    // The record keeps the number in one byte, so 300 is held at 255 instead of wrapping round to
    // 44.
    if (overrides.comNumber > 0) settings_.comNumber = static_cast<Byte>(std::min(overrides.comNumber, 0xFF));
    portSpeed_ = settings_.speed;
    return InitPort();
}

void LinePort::EndOrphans() {
    // Does nothing without a port, or with a port that has no wire beneath it.
    if (platform::Wire* const wire = port_ ? port_->wire() : nullptr) wire->EndOrphans(PortLock_ProgramsMark());
}

// ConfigurePort is not run, so flow control, DTR, options and abort test stay as the port brings
// them. The connect speed of the line is not touched either.
void LinePort::Attach(std::unique_ptr<AsyncPort> port, const ComPortRec& settings) {
    Close(false);
    port_ = std::move(port);
    settings_ = settings;
    portSpeed_ = settings.speed;
    localMode_ = local_ || settings.kind == PortKind::None;
}

// Fits the settings to this line and then opens the driver from them. On failure port_ stays
// empty, and the reason is in the Async status.
bool LinePort::InitPort() {
    const auto minimum = static_cast<std::int32_t>(minimumBuffer_);
    // The record may ask for more buffer than the program needs, but not for less: 1024 with a
    // minimum of 4096 opens with 4096.
    settings_.inputSize = std::max(settings_.inputSize.get(), minimum);
    settings_.outputSize = std::max(settings_.outputSize.get(), minimum);
    // Has to precede localMode_ and OpenDriver, which both go by the kind. This is what keeps a
    // local line off the hardware.
    if (local_) settings_.kind = PortKind::None;
    localMode_ = settings_.kind == PortKind::None;

    port_ = OpenDriver();
    if (!port_) {
        const std::string status = Str_LongToText(Async_StatusNumber());
        LogPortError(Lang_SysText(kTextPortFailed) + status);
        // A missing FOSSIL driver gets a second message, as the number alone says little to the
        // sysop.
        if (Async_Status() == PortStatus::NoFossil) LogPortError(Lang_SysText(kTextNoFossil) + status);
        return false;
    }
    ConfigurePort();
    return true;
}

std::unique_ptr<AsyncPort> LinePort::OpenDriver() {
    // The drivers count ports from 0, the record from 1, so COM1 is port 0.
    const PortSetup setup{.port = settings_.comNumber - 1,
                          .line = {settings_.speed, settings_.parity, settings_.dataBits, settings_.stopBits},
                          .inputSize = static_cast<std::size_t>(settings_.inputSize.get()),
                          .outputSize = static_cast<std::size_t>(settings_.outputSize.get()),
                          .options = kOpenOptions};
    switch (settings_.kind) {
        case PortKind::None:
            ShowOpening("None");
            return NonePort::Open(setup);
        case PortKind::Uart:
            ShowOpening("Uart");
            return OpenUart(setup);
        case PortKind::Fossil:
            ShowOpening("Fossil");
            return OpenFossil(setup);
        default:
            LogPortError(Lang_SysText(kTextUnsupportedKind));
            // Has to end the program, since no driver could be returned after it.
            Program_End(ProgramEnd::Refused, kExitUnsupportedPort);
    }
}

std::unique_ptr<AsyncPort> LinePort::OpenUart(const PortSetup& setup) {
    auto uart = UartPort::Open(setup, {settings_.baseAddress, settings_.irq, settings_.interruptVector});
    // The FIFO is set on a 16550A only. A trigger of 0 in the record switches it off; other values
    // switch it on at that trigger.
    if (uart && uart->ChipType() == UartChip::Chip16550A)
        uart->SetFifo(settings_.fifoTrigger > 0, settings_.fifoTrigger);
    return uart;
}

// Looks for ISDN support behind the FOSSIL too. isdn_ is made only if the driver reports CAPI and
// also delivers call information; otherwise CheckIsdnCall lets calls through.
std::unique_ptr<AsyncPort> LinePort::OpenFossil(const PortSetup& setup) {
    auto fossil = FossilPort::Open(setup);
    if (!fossil) return nullptr;
    Log_ShowLine(Lang_SysText(kTextFossilFound));
    if (!fossil->CapiPresent()) return fossil;
    Log_ShowLine(Lang_SysText(kTextCapiFound));
    if (fossil->GetCapiInfo()) {
        Log_ShowLine(Lang_SysText(kTextIsdnReady));
        // The raw pointer stays valid when the driver moves into port_, since the object itself
        // does not move. Close resets isdn_ before port_, so the pointer never outlives the
        // driver.
        isdn_ = std::make_unique<IsdnCalls>([adapter = fossil.get()] { return adapter->GetCapiInfo(); });
    }
    return fossil;
}

void LinePort::SetFlowControl() {
    const auto size = static_cast<std::size_t>(settings_.inputSize.get());
    // The sender is stopped at three quarters of the input buffer and released at one quarter:
    // 3072 and 1024 bytes of 4096. The gap keeps the line from switching at every byte.
    const FlowMarks marks{.high = size * 75 / 100, .low = size * 25 / 100};
    if (settings_.xonXoff) {
        port_->SwFlowOn(marks);
    } else {
        port_->SwFlowOff();
    }
    // RTS/CTS wins if the record sets both kinds. The DTR/DSR setting adds its two lines to RTS
    // and CTS and does not replace them.
    if (settings_.rtsCts) {
        port_->HwFlowOn(marks, kFlowRts | kFlowCts);
    } else if (settings_.dtrDsr) {
        port_->HwFlowOn(marks, kFlowDtr | kFlowRts | kFlowDsr | kFlowCts);
    } else {
        port_->HwFlowOff();
    }
}

// Runs after a successful opening, when the driver can take settings.
void LinePort::ConfigurePort() {
    SetFlowControl();
    port_->SetDTR(true);
    // Lets a Ctrl-X at the local keyboard end a wait on the port.
    port_->SetAbortTest(Line_CtrlXAbort);
    port_->SetOptions(kPortIgnoreCase);
    // kOpenOptions had switched these two on for the opening.
    port_->ClearOptions(kPortKeepTerminator | kPortPartialReads);
}

// Can be called at any time and more than once. With `drop` the lines fall and the call ends;
// without it the port is given up with its lines as they are.
void LinePort::Close(bool drop) {
    FreeModem();
    // Its callback reaches into the driver, so it must go before the port does.
    isdn_.reset();
    if (!port_) return;
    // Without carrier nobody receives the output, and waiting for it would only cost time.
    if (port_->Carrier()) DrainOutput();
    if (drop) {
        // Whatever did not leave within the drain time is thrown away, so that it cannot hold up
        // the closing.
        port_->FlushOutput();
        port_->SetModemControl({.dtr = false, .rts = false});
    } else {
        // Otherwise the driver's own closing would drop the lines and end the call that is to stay
        // up.
        port_->ClearOptions(kPortRestoreOnClose | kPortDropLinesOnClose);
    }
    port_.reset();
}

// Fails without a profile record, without a port, or for a kind of modem other than Hayes and
// None. After a failure there is no modem at all, since the old one is freed first.
bool LinePort::LoadModem() {
    FreeModem();
    auto profile = DbFile_Read<ModemProfileRec>(board_, 1, board_.port);
    if (!profile || !port_) return false;
    // Done before the kind is judged, so a local line loads even if its profile names an unknown
    // kind.
    if (local_) profile->kind = ModemKind::None;

    const ModemSettings settings{.shortWaitTicks = Saturate32(profile->shortWaitSeconds * kProfileTicksPerSecond),
                                 .longWaitTicks = Saturate32(profile->longWaitSeconds * kProfileTicksPerSecond),
                                 .pauseTicks = static_cast<Byte>(profile->commandPauseMs / kMsPerTick),
                                 .speedTerminator = profile->speedTerminator};
    if (profile->kind == ModemKind::Hayes) {
        modem_ = std::make_unique<HayesModem>(*port_, settings);
    } else if (profile->kind == ModemKind::None) {
        // A line without a modem gets an object with the same interface, so the callers need no
        // path of their own for it.
        modem_ = std::make_unique<NullModem>(*port_, settings);
    } else {
        return false;
    }
    // Kept only now that a modem exists: modem_ and profile_ are set together and freed together,
    // so code that has the one can use the other.
    profile_ = std::make_unique<ModemProfileRec>(*profile);
    TeachModem();
    return true;
}

void LinePort::HangUpAndSetUpModem() {
    if (port_->Carrier()) HangUp();
    // A line that carries one call only may have ended with the hang-up, and then nobody reads the
    // commands.
    if (IsGone()) return;
    modem_->SendCommand(profile_->toneDial ? ModemCommand::ToneDial : ModemCommand::PulseDial);
    // Sent in both cases, because the modem may still hold a ring count from earlier. Without
    // auto-answer the command is ATS0=0.
    modem_->SetSRegister(kAutoAnswerRegister, profile_->autoAnswer ? profile_->autoAnswerRings.get() : 0);
    modem_->SetReliableMarker(profile_->reliableMarker);
}

// Hands the profile's texts to the modem, which needs them both to build commands and to recognize
// results. Sends nothing.
void LinePort::TeachModem() {
    using enum ModemCommand;
    const ModemCommandTexts& commands = profile_->commands;
    for (const auto& [text, command] : {std::pair{commands.setRegister, SetRegister},
                                        {commands.readRegister, ReadRegister},
                                        {commands.pulseDial, PulseDial},
                                        {commands.verbalResults, VerbalResults},
                                        {commands.resultSet, ResultSet},
                                        {commands.reset, Reset},
                                        {commands.toneDial, ToneDial},
                                        {commands.volume, Volume},
                                        {commands.carrierMode, CarrierMode},
                                        {commands.dtrMode, DtrMode},
                                        {commands.transmitter, Transmitter},
                                        {commands.echo, Echo},
                                        {commands.duplex, Duplex},
                                        {commands.hook, Hook},
                                        {commands.speaker, Speaker},
                                        {commands.online, Online},
                                        {commands.quiet, Quiet}}) {
        modem_->SetCommand(text, command, kOrdinaryCommand);
    }
    // In the Hayes command set the escape sequence and the repeat command stand alone, without the
    // AT that opens the others.
    modem_->SetCommand(commands.escape, Escape, kBareCommand);
    modem_->SetCommand(commands.repeat, Repeat, kBareCommand);
    modem_->SetCommand(commands.answer, ModemCommand::Answer, kCallCommand);
    modem_->SetCommand(commands.dial, Dial, kCallCommand);

    const ModemResultTexts& results = profile_->results;
    // A special text such as "CONNECT FAX" has to count as a connect, or EvalConnect would stop
    // before ApplyConnectText could look it up. Entries that are inactive or begin otherwise are
    // not taught.
    for (const SpecialResult& special : profile_->specialResults) {
        if (special.active && Str_Upper(special.text).starts_with(results.connect.view())) {
            modem_->AddResponse(special.text, ModemResult::Connect);
        }
    }
    for (const auto& [text, result] : {std::pair{results.connect, ModemResult::Connect},
                                       {results.noCarrier, ModemResult::NoCarrier},
                                       {results.error, ModemResult::Error},
                                       {results.noDialTone, ModemResult::NoDialTone},
                                       {results.busy, ModemResult::Busy},
                                       {results.noAnswer, ModemResult::NoAnswer},
                                       {results.voice, ModemResult::Voice},
                                       {results.ring, ModemResult::Ring},
                                       {results.ok, ModemResult::Ok}}) {
        modem_->AddResponse(text, result);
    }
    modem_->SetDialPrefix(profile_->dialPrefix);
}

void LinePort::FreeModem() {
    modem_.reset();
    profile_.reset();
}

void LinePort::InitModem(InitStrings set) {
    // Without a modem, or on a line whose call has ended, this is silently skipped.
    if (!modem_ || IsGone()) return;
    Log_ShowLine(Lang_SysText(kTextInitModem));
    using Strings = std::span<const PString<60>>;
    // The two sets may differ in length, and a span gives them one type to loop over. Empty
    // entries send nothing.
    for (const auto& text :
         set == InitStrings::Setup ? Strings(profile_->setupStrings) : Strings(profile_->initStrings)) {
        SendInitString(text);
    }
}

// "atz~ATE0" sends ATZ, waits 500 ms and sends ATE0. "~~X1" waits twice and then sends ATX1,
// because a part without AT gets it added.
void LinePort::SendInitString(std::string_view text) {
    std::string rest = Str_Upper(text);
    while (!rest.empty()) {
        if (rest.front() == '~') {
            rest.erase(0, 1);
            Timer_Delay(kTildePauseMs);
            continue;
        }
        // The front is no tilde here, so the part has at least one character and the loop always
        // moves on. Without a further tilde the part is the whole rest.
        const std::string part = rest.substr(0, rest.find('~'));
        rest.erase(0, part.size());
        modem_->CommandText((part.starts_with("AT") ? "" : "AT") + part + '\r');
        if (!rest.empty()) Log_ShowLine(rest);
        Log_ShowLine(modem_->LastResult());
    }
}

bool LinePort::Ringing(RingWatch watch) {
    if (local_ || !modem_) return false;
    // The profile sets the way to detect rings separately for waiting and for dialling, so the
    // same modem may be watched differently in each.
    switch (watch == RingWatch::WaitingForCall ? profile_->ringWhileWaiting : profile_->ringBeforeDial) {
        case RingDetection::Indicator:
            return port_->RingEdge();
        case RingDetection::RingResult:
            // The abort test takes a Ctrl-X out of the keyboard buffer. It is off during this
            // short poll, so that the key is left for others, and must be put back afterwards.
            port_->SetAbortTest({});
            modem_->WaitResult(kRingWaitTicks);
            port_->SetAbortTest(Line_CtrlXAbort);
            return Async_Status() == PortStatus::Ring;
        default:
            return false;
    }
}

void LinePort::Answer() {
    // The modem picks up by itself after its set number of rings, and an answer command would
    // interfere.
    if (profile_->autoAnswer) return;
    // The connect takes far longer than an ordinary command, so sending must not wait for its
    // result. Waiting is switched on again below for the commands that follow.
    modem_->SetWaitForResult(false);
    modem_->SendCommand(ModemCommand::Answer);
    Timer_Delay(kAnswerSettleMs);
    // Drops what came in during the settling time, such as the echo of the command, so that it is
    // not read as the result.
    port_->FlushInput();
    modem_->SetWaitForResult(true);
}

bool LinePort::EvalConnect() {
    // Taken first, because the port work below can change the shared status. It is put back at the
    // end for callers that look at it.
    const PortStatus status = Async_Status();
    if (status != PortStatus::Connect) {
        // After a timeout or an abort the modem has given no new text, so the log gets a text of
        // our own.
        const std::string result = status == PortStatus::Timeout   ? Lang_SysText(kTextTimeout)
                                   : status == PortStatus::Aborted ? Lang_SysText(kTextAborted)
                                                                   : modem_->LastResult();
        LogModem('"' + result + "\" Async: " + Str_LongToText(Async_StatusNumber()));
        return false;
    }
    connectText_ = modem_->LastResult();
    connectSpeed_ = modem_->ConnectSpeed();
    portSpeed_ = settings_.speed;
    // Logged before the port changes speed, so the line shows the speed at which the result came
    // in.
    LogConnect(LogCategory::Caller);
    const bool ours = ApplyConnectText();
    Async_SetStatus(status);
    return ours;
}

void LinePort::LogConnect(LogCategory category) const {
    Log_Write(modem_->LastResult() + " with " + Str_LongToText(port_->speed()) +
                  " BPS on COM:" + Str_LongToText(settings_.comNumber),
              0, category);
}

// Looks for the exact connect text, first in the table of speeds, then among the special results.
// True means a caller to serve; a special result has already been dealt with and returns false.
bool LinePort::ApplyConnectText() {
    // A numeric result has no text, and must not match the entries that are left empty.
    const auto matches = [this](const PString<40>& text) { return !text.empty() && text == connectText_; };
    for (const ConnectString& known : profile_->connectStrings) {
        if (!matches(known.text)) continue;
        // With an entry of connect speed 9600 and port speed 19200, the caller counts as 9600
        // while the port goes to 19200. A locked port keeps its speed.
        connectSpeed_ = known.connectSpeed;
        if (!profile_->lockedSpeed) portSpeed_ = known.portSpeed;
        FollowSpeed(known.portSpeed);
        if (!known.accepted) LogModem(Lang_SysText(kTextSpeedNotAccepted));
        return true;
    }
    for (const SpecialResult& special : profile_->specialResults) {
        if (!special.active || !matches(special.text)) continue;
        RunSpecialResult(special);
        return false;
    }
    // An unlisted text such as "CONNECT 2400/ARQ" sets an unlocked port to the speed the modem
    // read from it, here 2400.
    FollowSpeed(connectSpeed_);
    return true;
}

// With a locked speed the modem talks to the port at one fixed rate, whatever the caller's speed
// is.
void LinePort::FollowSpeed(std::int32_t speed) {
    if (!profile_->lockedSpeed) port_->SetSpeed(speed);
}

void LinePort::RunSpecialResult(const SpecialResult& special) {
    LogModem(Lang_SysText(kTextSpecialResult));
    // Comes before the command, which is told the port's current speed.
    FollowSpeed(special.portSpeed);
    // Upper case first, so that "%s" in the record is found as "%S". The result text goes in
    // afterwards and keeps its own spelling.
    CommandLine command(Str_Upper(special.command));
    command.Fill("%S", special.text);
    if (!command.empty()) Swap_RunCommandFlags(board_, this, command, special.suspendPort, special.releaseInterrupt);
    // The command has served the call, so it ends here even if there was no command to run.
    HangUp();
}

// Without a port or a wire there is no ended call to report, and the answer is false.
bool LinePort::IsGone() const {
    const platform::Wire* const wire = port_ ? port_->wire() : nullptr;
    return wire != nullptr && wire->IsGone();
}

bool LinePort::CheckIsdnCall() { return !isdn_ || isdn_->IsForTheBox(*this); }

// Lowers DTR and waits for the carrier to fall, up to five times. With 10 seconds in the profile a
// stubborn modem takes 50 seconds; without a profile the limit is 15.
void LinePort::HangUp() {
    if (!port_ || settings_.kind == PortKind::None) return;
    Log_ShowLine(Lang_SysText(kTextHangingUp));
    if (port_->Carrier()) DrainOutput();
    port_->FlushOutput();
    for (int tries = 0; tries < kHangUpTries; ++tries) {
        port_->SetDTR(false);
        // Multiplied in 64 bits and then limited, so that a large number of seconds cannot
        // overflow.
        Timer_Delay(profile_ ? Saturate32(profile_->hangUpSeconds * std::int64_t{1000}) : kDefaultHangUpMs);
        if (!port_->Carrier()) break;
    }
    // Raised even if the carrier never fell, since many modems take no commands while DTR is low.
    port_->SetDTR(true);
    // An XOFF of the last caller must not stop the commands to the modem.
    SetFlowControl();
    Timer_Delay(kAfterHangUpMs);
}

// Each line goes out with CR LF. If the line takes no more for 30 seconds, the rest of the file is
// given up.
void LinePort::SendFile(std::string_view path) {
    if (!Dos_FileExists(path)) return;
    TextReader file = OpenTextFile(path);
    while (const std::optional<std::string> line = file.ReadLine()) {
        if (!port_->WriteAll(*line + "\r\n", Timer_SecsToTicks(kSendFileStallSeconds))) return;
    }
}

void LinePort::DrainOutput() {
    if (port_ && settings_.kind != PortKind::None) port_->DrainOutput(Timer_SecsToTicks(kDrainSeconds));
}

// Speed and address come from the open driver, because the speed may have changed since the record
// was read.
ExecLine::Facts LinePort::ExecFacts() const {
    if (!port_) return {};
    const PortAddress address = port_->address();
    return {.remote = !local_,
            .kind = settings_.kind,
            .comNumber = settings_.comNumber,
            .speed = port_->speed(),
            .baseAddress = address.base,
            .irq = address.irq,
            .interruptVector = address.vector};
}

// Lends the port to a program. The output is drained first, so that ours does not mix with the
// program's, and the state is saved while the port is still active. There is one saved state, so
// each call needs its ResumeAfterExec before the next.
std::optional<platform::ChildLine> LinePort::SuspendForExec(bool releaseInterrupt) {
    DrainOutput();
    stateBeforeExec_ = port_->SaveState();
    port_->Suspend(releaseInterrupt);
    if (platform::Wire* const wire = port_->wire()) return wire->Lend();
    return std::nullopt;
}

// Undoes SuspendForExec in reverse: the wire must be ours again before the state can be restored
// and the port resumed.
void LinePort::ResumeAfterExec(bool releaseInterrupt) {
    if (platform::Wire* const wire = port_->wire()) wire->Reclaim();
    port_->RestoreState(stateBeforeExec_);
    port_->Resume(releaseInterrupt);
}

LinePort& Mode_CreateLine(Board& board, std::size_t minimumBuffer, bool local) {
    // The holder is touched before the exit handler is registered. Handlers and static destructors
    // run in reverse order, so Mode_ExitProc still finds it alive.
    std::unique_ptr<LinePort>& line = TheLine();
    [[maybe_unused]] static const int registered = std::atexit(Mode_ExitProc);
    // If the line already exists, the arguments of this call have no effect.
    if (!line) line = std::make_unique<LinePort>(board, minimumBuffer, local);
    return *line;
}

void Mode_ExitProc() {
    std::unique_ptr<LinePort>& line = TheLine();
    // Closing without a drop leaves the destructor no port to hang up. In the other case reset()
    // runs the destructor, which ends the call. A second run finds no line and does nothing.
    if (line && Program_KeepsLine()) line->Close(false);
    line.reset();
}

bool Line_CtrlXAbort() {
    constexpr Byte kCtrlX = 24;
    const std::optional<platform::Key> key = platform::TheConsole().PeekKey();
    // Peeks first, so that other keys stay in the buffer for whoever reads them. The key is taken
    // only once it is known to be Ctrl-X.
    return key && key->ascii == kCtrlX && platform::TheConsole().TakeKey();
}

}  // namespace vlm
