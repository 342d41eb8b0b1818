// The program's line: its port, its modem, and the steps from a ring to hanging up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "comm/modem/hayes_modem.h"
#include "comm/port/async_port.h"
#include "foundation/log/log.h"
#include "foundation/records/com_port_rec.h"
#include "foundation/records/modem_profile_rec.h"
#include "foundation/startup/runner.h"

namespace vlm {

struct Board;
class IsdnCalls;

// What the command line says about the line. 0 leaves the port's record as it is.
struct LineOverrides {
    std::int32_t connectSpeed = 0;
    std::int32_t portSpeed = 0;
    int comNumber = 0;
};

// The modem profile has a way to detect rings for each.
enum class RingWatch { WaitingForCall, BeforeDial };

enum class InitStrings { Standard, Setup };

class LinePort : public ExecLine {
public:
    // The board must outlive the line. A local line never touches a serial port, whatever the records say.
    LinePort(Board& board, std::size_t minimumBuffer, bool local);
    LinePort(const LinePort&) = delete;
    LinePort& operator=(const LinePort&) = delete;
    // Hangs up, if the port is still open.
    ~LinePort() override;

    // Opens the port that COMPORT.<nn> describes. A kind of port that is not supported ends the program.
    [[nodiscard]] bool Open(const LineOverrides& overrides = {});
    // Ends the programs that a killed program of this port left on its device, such as a transfer program, which
    // would go on reading the line. For the program that takes the port's line, before it uses it.
    void EndOrphans();
    // Takes a port that was opened elsewhere, just as it is.
    void Attach(std::unique_ptr<AsyncPort> port, const ComPortRec& settings);
    // Without `drop` the call stays up for the next program. Frees the modem too.
    void Close(bool drop);

    // Builds the modem from MODEM.<nn>; the port must be open. Nothing is sent to it, so a call that is up stays.
    [[nodiscard]] bool LoadModem();
    // For a line that waits for a call of its own or dials one: hangs up a call that is still up, since what
    // goes to the modem would reach the caller as text, and then sets the profile's dial mode, auto-answer and
    // reliable marker. The modem must be loaded.
    void HangUpAndSetUpModem();
    void FreeModem();

    // These need the modem.
    void InitModem(InitStrings set = InitStrings::Standard);
    // Each "~" ends a command and waits half a second.
    void SendInitString(std::string_view text);
    bool Ringing(RingWatch watch);
    // The caller then waits for the modem's result.
    void Answer();
    // Judges the result that the modem has just given. True for a call that is ours to serve.
    [[nodiscard]] bool EvalConnect();
    // Applies the ISDN rules to a ringing call. True when the box should answer it.
    [[nodiscard]] bool CheckIsdnCall();

    // Logs the modem's last result with the port's speed.
    void LogConnect(LogCategory category) const;

    void HangUp();
    // Sends the lines of a text file, if there is one.
    void SendFile(std::string_view path);
    // Waits up to three seconds for the output to leave.
    void DrainOutput();

    Board& board() const { return board_; }
    bool isLocal() const { return local_; }
    // Whether there is no serial port: on a local line, and with a port of the kind None.
    bool localMode() const { return localMode_; }

    bool hasPort() const { return port_ != nullptr; }
    // A line of one call (a caller under socat or sshd) whose call has ended. Nothing listens to it any more.
    bool IsGone() const;
    AsyncPort& port() const { return *port_; }
    const ComPortRec& settings() const { return settings_; }

    bool hasModem() const { return modem_ != nullptr; }
    HayesModem& modem() const { return *modem_; }
    const ModemProfileRec& profile() const { return *profile_; }

    const std::string& connectText() const { return connectText_; }
    std::int32_t connectSpeed() const { return connectSpeed_; }
    std::int32_t portSpeed() const { return portSpeed_; }
    void SetConnectSpeed(std::int32_t speed) { connectSpeed_ = speed; }

    Facts ExecFacts() const override;
    std::optional<platform::ChildLine> SuspendForExec(bool releaseInterrupt) override;
    void ResumeAfterExec(bool releaseInterrupt) override;
    void CloseForExit(bool drop) override { Close(drop); }

private:
    bool InitPort();
    std::unique_ptr<AsyncPort> OpenDriver();
    std::unique_ptr<AsyncPort> OpenUart(const PortSetup& setup);
    std::unique_ptr<AsyncPort> OpenFossil(const PortSetup& setup);
    void SetFlowControl();
    void ConfigurePort();
    void TeachModem();
    bool ApplyConnectText();
    void FollowSpeed(std::int32_t speed);
    void RunSpecialResult(const SpecialResult& special);

    Board& board_;
    std::size_t minimumBuffer_;
    bool local_;
    bool localMode_;
    ComPortRec settings_;
    std::unique_ptr<AsyncPort> port_;
    std::unique_ptr<ModemProfileRec> profile_;
    std::unique_ptr<HayesModem> modem_;
    std::unique_ptr<IsdnCalls> isdn_;
    SavedPortState stateBeforeExec_;
    std::string connectText_;
    std::int32_t connectSpeed_ = 0;
    std::int32_t portSpeed_ = 0;
};

// The program's one line, made at the first call. It is disposed by Mode_ExitProc, at the latest when
// the program ends.
LinePort& Mode_CreateLine(Board& board, std::size_t minimumBuffer, bool local);
void Mode_ExitProc();

// The abort test of an open line: takes a Ctrl-X that waits at the local keyboard.
bool Line_CtrlXAbort();

}  // namespace vlm
