#include "comm/modem/hayes_modem.h"

#include <algorithm>
#include <utility>

#include "comm/port/async_port.h"
#include "comm/port/timed_io.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"

namespace vlm {
namespace {

constexpr std::string_view kCommandPrefix = "AT";
constexpr char kCommandTerminator = '\r';
constexpr std::string_view kConnect = "CONNECT";
constexpr int kCharacterDelayMs = 10;
constexpr std::size_t kMaxResult = 30;
constexpr std::size_t kMaxDialPrefix = 30;
constexpr std::size_t kMaxReliableMarker = 10;

// The tables are measured in bytes: each entry costs its text and a few more.
constexpr std::size_t kCommandTableSize = 110;
constexpr std::size_t kCommandOverhead = 3;
constexpr std::size_t kResponseTableSize = 200;
constexpr std::size_t kResponseOverhead = 2;

constexpr int kEscapeRegister = 2;
constexpr int kLineEndRegister = 3;
constexpr int kLineFeedRegister = 4;

struct RegisterRange {
    int lowest;
    int highest;
};
constexpr std::array<RegisterRange, 13> kRegisterRanges{{{0, 255},
                                                         {0, 255},
                                                         {0, 127},
                                                         {0, 127},
                                                         {0, 127},
                                                         {0, 32},
                                                         {0, 255},
                                                         {1, 255},
                                                         {0, 255},
                                                         {1, 255},
                                                         {1, 255},
                                                         {1, 255},
                                                         {20, 255}}};

struct NumericResult {
    ModemResult result;
    std::int32_t speed = 0;
};
constexpr std::array<NumericResult, 11> kNumericResults{{{ModemResult::Ok},
                                                         {ModemResult::Connect},
                                                         {ModemResult::Ring},
                                                         {ModemResult::NoCarrier},
                                                         {ModemResult::Error},
                                                         {ModemResult::Connect, 1200},
                                                         {ModemResult::NoDialTone},
                                                         {ModemResult::Busy},
                                                         {ModemResult::NoAnswer},
                                                         {ModemResult::Unknown},
                                                         {ModemResult::Connect, 2400}}};
constexpr int kAlternativeOk = 255;

template <typename Entries>
std::size_t TableBytes(const Entries& entries, std::size_t overhead) {
    std::size_t bytes = 0;
    for (const auto& entry : entries) bytes += entry.text.size() + overhead;
    return bytes;
}

}  // namespace

std::string Modem_Trim(std::string_view text) { return Str_Trim(text); }

HayesModem::HayesModem(AsyncPort& port, const ModemSettings& settings)
    : port_(port),
      settings_(settings),
      commands_{
          {ModemCommand::Answer, "A", kCallCommand},           {ModemCommand::Repeat, "A/", kBareCommand},
          {ModemCommand::Transmitter, "C", kOrdinaryCommand},  {ModemCommand::Dial, "D", kCallCommand},
          {ModemCommand::Echo, "E", kOrdinaryCommand},         {ModemCommand::Duplex, "F", kOrdinaryCommand},
          {ModemCommand::Hook, "H", kOrdinaryCommand},         {ModemCommand::Speaker, "M", kOrdinaryCommand},
          {ModemCommand::Online, "O", kOrdinaryCommand},       {ModemCommand::Quiet, "Q", kOrdinaryCommand},
          {ModemCommand::SetRegister, "S", kOrdinaryCommand},  {ModemCommand::ReadRegister, "S", kOrdinaryCommand},
          {ModemCommand::PulseDial, "P", kOrdinaryCommand},    {ModemCommand::VerbalResults, "V", kOrdinaryCommand},
          {ModemCommand::ResultSet, "X", kOrdinaryCommand},    {ModemCommand::Reset, "Z", kOrdinaryCommand},
          {ModemCommand::ToneDial, "T", kOrdinaryCommand},     {ModemCommand::Volume, "L", kOrdinaryCommand},
          {ModemCommand::CarrierMode, "&C", kOrdinaryCommand}, {ModemCommand::DtrMode, "&D", kOrdinaryCommand},
          {ModemCommand::Escape, "+++", kBareCommand}},
      responses_{{"CONNECT", ModemResult::Connect},    {"NO CARRIER", ModemResult::NoCarrier},
                 {"ERROR", ModemResult::Error},        {"NO DIAL", ModemResult::NoDialTone},
                 {"NO TONE", ModemResult::NoDialTone}, {"BUSY", ModemResult::Busy},
                 {"NO ANSWER", ModemResult::NoAnswer}, {"VOICE", ModemResult::Voice},
                 {"RING", ModemResult::Ring},          {"OK", ModemResult::Ok}} {}

void HayesModem::SetDialPrefix(std::string_view prefix) { dialPrefix_ = prefix.substr(0, kMaxDialPrefix); }

void HayesModem::SetReliableMarker(std::string_view marker) { reliableMarker_ = marker.substr(0, kMaxReliableMarker); }

void HayesModem::SetCommand(std::string_view text, ModemCommand command, CommandForm form) {
    Async_SetStatus(PortStatus::Ok);
    if (command == ModemCommand::Unused) return;
    std::vector<Command> changed = commands_;
    std::erase_if(changed, [command](const Command& entry) { return entry.id == command; });
    changed.push_back({command, std::string(text), form});
    if (TableBytes(changed, kCommandOverhead) >= kCommandTableSize) return port_.ReportWarning(PortStatus::TableFull);
    commands_ = std::move(changed);
}

void HayesModem::ClearCommand(ModemCommand command) {
    std::erase_if(commands_, [command](const Command& entry) { return entry.id == command; });
}

void HayesModem::AddResponse(std::string_view text, ModemResult result) {
    Async_SetStatus(PortStatus::Ok);
    const std::string capitals = Str_Upper(text);
    // Of equal texts only the first can match, so a second would just take room.
    const bool known = std::ranges::find(responses_, capitals, &Response::text) != responses_.end();
    if (result == ModemResult::Unknown || capitals.empty() || known) return;
    if (TableBytes(responses_, kResponseOverhead) + capitals.size() + kResponseOverhead >= kResponseTableSize) {
        return port_.ReportWarning(PortStatus::TableFull);
    }
    responses_.push_back({capitals, result});
}

const HayesModem::Command* HayesModem::FindCommand(ModemCommand command) {
    const auto found = std::ranges::find(commands_, command, &Command::id);
    if (found != commands_.end()) return &*found;
    port_.ReportWarning(PortStatus::UnknownCommand);
    return nullptr;
}

void HayesModem::SendString(std::string_view text) {
    if (settings_.pauseTicks > 0) {
        TimerRec pause;
        Timer_StartTicks(pause, settings_.pauseTicks);
        while (!port_.TimedOut(pause)) {
        }
        if (Async_Status() == PortStatus::Aborted) return port_.ReportWarning(PortStatus::Aborted);
    }
    Async_SetStatus(PortStatus::Ok);
    std::string command(text);
    if (currentForm_.terminated && !command.ends_with(kCommandTerminator) && command.size() < kMaxText) {
        command += kCommandTerminator;
    }
    for (const char character : command) {
        Timer_Delay(kCharacterDelayMs);
        port_.PutChar(character);
    }
}

void HayesModem::CommandText(std::string_view text) {
    port_.FlushInput();
    SendString(text);
    const CommandForm form = std::exchange(currentForm_, {});
    if (Async_Ok() && waitForResult_) WaitResult(form.slow ? settings_.longWaitTicks : settings_.shortWaitTicks);
}

void HayesModem::SendWithTail(ModemCommand command, std::string_view tail) {
    const Command* const entry = FindCommand(command);
    if (entry == nullptr) return;
    currentForm_ = entry->form;
    CommandText(std::string(entry->form.prefixed ? kCommandPrefix : "") + entry->text + std::string(tail));
}

void HayesModem::SendCommand(ModemCommand command, std::optional<int> argument) {
    SendWithTail(command, argument && *argument >= 0 ? std::to_string(*argument) : "");
}

void HayesModem::Dial(std::string_view number) {
    SendWithTail(ModemCommand::Dial, dialPrefix_ + std::string(number));
    if (Async_Status() != PortStatus::Aborted) return;
    // Any character stops a modem that is dialling.
    port_.WriteString(std::string(kCommandPrefix) + kCommandTerminator);
    Async_SetWarning(PortStatus::Aborted);
}

void HayesModem::SetErrorControl(int mode) {
    constexpr std::array kCommands{ModemCommand::ErrorControlOff, ModemCommand::ErrorControlOn,
                                   ModemCommand::ErrorControlAuto};
    SendCommand(mode >= 0 && mode < std::ssize(kCommands) ? kCommands[mode] : ModemCommand::Unknown);
}

void HayesModem::SetCompression(bool on) {
    SendCommand(on ? ModemCommand::CompressionOn : ModemCommand::CompressionOff);
}

void HayesModem::SetSRegister(int number, std::optional<int> value) {
    const bool known = number >= 0 && number < std::ssize(registers_);
    const int setting = value.value_or(known ? registers_[number] : 0);
    if (known && (setting < kRegisterRanges[number].lowest || setting > kRegisterRanges[number].highest)) {
        port_.ReportWarning(PortStatus::OutOfRange);
        return Async_SetStatus(PortStatus::OutOfRange);
    }
    if (FindCommand(ModemCommand::SetRegister) == nullptr) return;
    CommandText(std::string(kCommandPrefix) + "S" + std::to_string(number) + "=" + std::to_string(setting) +
                kCommandTerminator);
    if (!Async_Ok() || !known) return;
    registers_[number] = setting;
    if (number == kEscapeRegister) {
        SetCommand(std::string(3, static_cast<char>(setting)), ModemCommand::Escape, kBareCommand);
    }
}

std::string HayesModem::ReadUpTo(char terminator, std::int32_t ticks) {
    std::string text = port_.ReadStringTimed(kMaxText, TerminatorSet({&terminator, 1}), ticks);
    const bool terminatorDropped = Async_Ok() && text.size() < kMaxText && !text.ends_with(terminator);
    Async_Echo(port_, terminatorDropped ? text + terminator : text);
    return text;
}

std::optional<HayesModem::ResultLine> HayesModem::ReadAnyLine(bool skipFirstLineEnd, std::int32_t ticks) {
    const auto lineEnd = static_cast<char>(registers_[kLineEndRegister]);
    const auto lineFeed = static_cast<char>(registers_[kLineFeedRegister]);
    while (const std::optional<char> first = port_.WaitChars(1, ticks)) {
        if (*first == kCommandPrefix.front()) {
            ReadUpTo(lineEnd, ticks);
            if (!Async_Ok()) break;
            continue;
        }
        if (Str_IsDigit(*first)) {
            const std::string digits = ReadUpTo(lineEnd, ticks);
            if (!Async_Ok()) break;
            if (const std::optional<int> number = Str_ParseLong(Modem_Trim(digits)))
                return ResultLine{.number = number};
            port_.ReportWarning(PortStatus::UnknownResult);
            break;
        }
        if (*first == lineEnd || *first == lineFeed) {
            if (std::exchange(skipFirstLineEnd, false)) {
                Async_Echo(port_, std::string(1, port_.GetChar()));
                if (*first != lineFeed) continue;
            } else {
                ReadUpTo(lineFeed, ticks);
                if (!Async_Ok()) break;
            }
        }
        std::string line = ReadUpTo(lineFeed, ticks);
        if (Async_Ok() && line == "\r") line = ReadUpTo(lineFeed, ticks);
        if (!Async_Ok()) break;
        return ResultLine{.text = Modem_Trim(line)};
    }
    return std::nullopt;
}

std::optional<HayesModem::ResultLine> HayesModem::ReadResultLine(bool skipFirstLineEnd, std::int32_t ticks) {
    for (;;) {
        port_.DrainOutput(ticks);
        if (!Async_Ok()) return std::nullopt;
        std::optional<ResultLine> line = ReadAnyLine(skipFirstLineEnd, ticks);
        if (!line || !(Str_EqualNoCase(line->text, "RINGING") || Str_EqualNoCase(line->text, "RRING"))) return line;
    }
}

void HayesModem::WaitResult(std::int32_t ticks) {
    lastResult_.clear();
    lastNumeric_.reset();
    const std::optional<ResultLine> line = ReadResultLine(false, ticks);
    if (!line) return;
    const PortStatus status =
        StatusOfCode(line->number ? TakeNumericResult(*line->number) : TakeVerbalResult(line->text));
    Async_SetStatus(status);
    if (status > PortStatus::Ring) port_.ReportWarning(status);
}

ModemResult HayesModem::TakeVerbalResult(std::string_view line) {
    line = line.substr(0, kMaxResult);
    lastResult_ = Modem_Trim(line);
    const ModemResult result = MatchResponse(line);
    if (result == ModemResult::Connect) {
        connectSpeed_ = ConnectSpeedOf(line);
        reliable_ = Str_Contains(line, reliableMarker_);
    }
    return result;
}

ModemResult HayesModem::TakeNumericResult(int number) {
    lastNumeric_ = number;
    if (number == kAlternativeOk) return ModemResult::Ok;
    if (number < 0 || number >= std::ssize(kNumericResults)) return ModemResult::Unknown;
    const NumericResult& entry = kNumericResults[number];
    if (entry.result == ModemResult::Connect) {
        connectSpeed_ = entry.speed;
        reliable_ = false;
    }
    return entry.result;
}

ModemResult HayesModem::MatchResponse(std::string_view line) const {
    const std::string capitals = Str_Upper(line);
    const Response* best = nullptr;
    for (const Response& response : responses_) {
        const bool longer = best == nullptr || response.text.size() > best->text.size();
        if (longer && Str_Contains(capitals, response.text)) best = &response;
    }
    return best != nullptr ? best->result : ModemResult::Unknown;
}

std::int32_t HayesModem::ConnectSpeedOf(std::string_view line) const {
    const std::optional<std::size_t> start = Str_SearchNoCase(line, kConnect);
    if (!start) return 0;
    const std::string_view rest = line.substr(*start + kConnect.size());
    const std::string ends{static_cast<char>(registers_[kLineEndRegister]), settings_.speedTerminator};
    return Str_ParseLong(Modem_Trim(rest.substr(0, rest.find_first_of(ends)))).value_or(0);
}

PortStatus HayesModem::StatusOfCode(ModemResult result) {
    switch (result) {
        case ModemResult::Ok:
            return PortStatus::Ok;
        case ModemResult::Connect:
            return PortStatus::Connect;
        case ModemResult::Ring:
            return PortStatus::Ring;
        case ModemResult::NoCarrier:
            return PortStatus::NoCarrier;
        case ModemResult::Error:
            return PortStatus::ModemError;
        case ModemResult::NoDialTone:
            return PortStatus::NoDialTone;
        case ModemResult::Busy:
            return PortStatus::Busy;
        case ModemResult::NoAnswer:
            return PortStatus::NoAnswer;
        default:
            port_.ReportWarning(PortStatus::UnknownResult);
            return PortStatus::UnknownResult;
    }
}

void NullModem::CommandText(std::string_view /*text*/) { Async_SetStatus(PortStatus::Ok); }

void NullModem::WaitResult(std::int32_t /*ticks*/) { Async_SetStatus(PortStatus::Ok); }

void NullModem::Dial(std::string_view /*number*/) {
    const bool connected = port_.DSR();
    if (connected) connectSpeed_ = port_.speed();
    lastResult_ = connected ? kConnect : "NO ANSWER";
    lastNumeric_ = static_cast<int>(connected ? ModemResult::Connect : ModemResult::NoAnswer);
    Async_SetStatus(connected ? PortStatus::Connect : PortStatus::NoAnswer);
}

}  // namespace vlm
