// A Hayes-compatible modem on a port. Its results come through the port's status word, and what it reads of
// them is shown to the port's character hook.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/port/async_status.h"

namespace vlm {

class AsyncPort;

enum class ModemCommand {
    Unknown = 0,
    Answer,
    Repeat,
    Transmitter,
    Dial,
    Echo,
    Duplex,
    Hook,
    Speaker,
    Online,
    Quiet,
    SetRegister,
    ReadRegister,
    PulseDial,
    VerbalResults,
    ResultSet,
    Reset,
    ToneDial,
    Volume,
    CarrierMode,
    DtrMode,
    Escape,
    // These have no text until SetCommand gives them one.
    LinkSpeed,
    ErrorControlOff,
    ErrorControlOn,
    ErrorControlAuto,
    CompressionOn,
    CompressionOff,
    Unused = 99,
};

enum class ModemResult {
    Ok = 0,
    Connect,
    Ring,
    NoCarrier,
    Error,
    NoDialTone = 6,
    Busy,
    NoAnswer,
    Voice,
    Unknown = 99,
};

// How a command's text is sent.
struct CommandForm {
    bool prefixed = false;    // "AT" goes in front
    bool terminated = false;  // a carriage return follows
    bool slow = false;        // its result may take the long wait
};
inline constexpr CommandForm kBareCommand{};
inline constexpr CommandForm kOrdinaryCommand{.prefixed = true, .terminated = true};
inline constexpr CommandForm kCallCommand{.prefixed = true, .terminated = true, .slow = true};

struct ModemSettings {
    std::int32_t shortWaitTicks = 182;
    std::int32_t longWaitTicks = 1092;
    std::int32_t pauseTicks = 2;  // before each command
    char speedTerminator = '/';
};

class HayesModem {
public:
    // A result as the modem sent it: a text, or a number if the modem is not verbal.
    struct ResultLine {
        std::string text;
        std::optional<int> number;
    };

    // The port must outlive the modem.
    explicit HayesModem(AsyncPort& port, const ModemSettings& settings = {});
    HayesModem(const HayesModem&) = delete;
    HayesModem& operator=(const HayesModem&) = delete;
    virtual ~HayesModem() = default;

    // These send a command and, unless that is switched off, wait for its result. The text of
    // CommandText goes out as it is, so it needs its own "AT" and carriage return.
    virtual void CommandText(std::string_view text);
    void SendCommand(ModemCommand command, std::optional<int> argument = std::nullopt);
    virtual void Dial(std::string_view number);
    void PulseDial() { SendCommand(ModemCommand::PulseDial); }
    void ToneDial() { SendCommand(ModemCommand::ToneDial); }
    // Without a value the register gets the one it was last given.
    void SetSRegister(int number, std::optional<int> value);
    // The optional commands. Mode 0 is off, 1 on and 2 automatic.
    void SetErrorControl(int mode);
    void SetCompression(bool on);
    void SetLinkSpeed(int value) { SendCommand(ModemCommand::LinkSpeed, value); }

    // Sends slowly enough for any modem, and waits for no result.
    void SendString(std::string_view text);

    // Reads one result and leaves it in the status word: Ok, Connect, Ring, Busy ... or Timeout.
    virtual void WaitResult(std::int32_t ticks);
    // Skips echoed commands and the lines that tell of ringing at the far end.
    std::optional<ResultLine> ReadResultLine(bool skipFirstLineEnd, std::int32_t ticks);

    const std::string& LastResult() const { return lastResult_; }
    std::optional<int> LastNumericResult() const { return lastNumeric_; }
    // Of the last CONNECT. The speed is 0 when it named none.
    std::int32_t ConnectSpeed() const { return connectSpeed_; }
    bool reliable() const { return reliable_; }

    void SetWaitForResult(bool wait) { waitForResult_ = wait; }
    void SetDialPrefix(std::string_view prefix);
    void SetReliableMarker(std::string_view marker);

    // The tables are limited in size: what does not fit is refused with TableFull.
    void SetCommand(std::string_view text, ModemCommand command, CommandForm form);
    void ClearCommand(ModemCommand command);
    void AddResponse(std::string_view text, ModemResult result);

protected:
    AsyncPort& port_;
    std::string lastResult_;
    std::optional<int> lastNumeric_;
    std::int32_t connectSpeed_ = 0;

private:
    struct Command {
        ModemCommand id;
        std::string text;
        CommandForm form;
    };
    struct Response {
        std::string text;
        ModemResult result;
    };

    const Command* FindCommand(ModemCommand command);
    void SendWithTail(ModemCommand command, std::string_view tail);
    std::string ReadUpTo(char terminator, std::int32_t ticks);
    std::optional<ResultLine> ReadAnyLine(bool skipFirstLineEnd, std::int32_t ticks);
    ModemResult TakeVerbalResult(std::string_view line);
    ModemResult TakeNumericResult(int number);
    ModemResult MatchResponse(std::string_view line) const;
    std::int32_t ConnectSpeedOf(std::string_view line) const;
    PortStatus StatusOfCode(ModemResult result);

    ModemSettings settings_;
    std::vector<Command> commands_;
    std::vector<Response> responses_;
    std::array<int, 13> registers_{0, 0, 43, 13, 10, 8, 2, 30, 2, 6, 7, 70, 50};
    CommandForm currentForm_;
    bool waitForResult_ = true;
    std::string dialPrefix_;
    std::string reliableMarker_;
    bool reliable_ = false;
};

// Stands in for the modem on a direct cable or the local console: it sends nothing, and a call
// connects when the other side shows DSR.
class NullModem : public HayesModem {
public:
    using HayesModem::HayesModem;

    void CommandText(std::string_view text) override;
    void Dial(std::string_view number) override;
    void WaitResult(std::int32_t ticks) override;
};

// Removes blanks and control characters at both ends.
std::string Modem_Trim(std::string_view text);

}  // namespace vlm
