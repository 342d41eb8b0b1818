#pragma once

#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "softmodem/at_commands.h"
#include "softmodem/call.h"
#include "softmodem/network.h"
#include "softmodem/pty.h"

namespace vlm::softmodem {

// What all modems of one process share.
struct Exchange {
    PhoneBook phoneBook;
    bool telnet = false;
    std::list<Call> endingCalls;
};

// One modem: commands and results on its pty, at most one call on the network.
class Modem {
public:
    Modem(std::string device, Exchange& exchange);

    bool isFree() const { return state_ == State::Idle; }
    bool isAttended() const { return pty_.lines().dtr; }
    void Ring(Call call, Moment now);

    pollfd WatchComputer() const;
    pollfd WatchCall() const;
    // Also keeps the modem's timers and watches DTR, so it is due every few hundredths of a second.
    void Serve(short computerEvents, short callEvents, Moment now);

private:
    enum class State { Idle, Ringing, Dialling, Training, Online, Escaped };

    void Enter(State state, Moment now);
    void Report(ResultCode code, std::string_view detail = {});
    void EndCall(Moment now);
    void Connect(Moment now);

    void WatchDtr(Moment now);
    void WatchLineClosed(short computerEvents, Moment now);
    void DropCall(Moment now);
    bool ReadComputer(Moment now);
    void WriteComputer(Moment now);
    void Type(char c, Moment now);
    void Obey(const Request& request, Moment now);
    void Dial(std::string_view number, Moment now);
    void CountEscape(std::string_view bytes, Moment now);
    std::chrono::milliseconds GuardTime() const;

    void KeepRinging(Moment now);
    void KeepConnecting(Moment now);
    void KeepOnline(Moment now);

    Exchange& exchange_;
    Pty pty_;
    Settings settings_;
    CommandLine commandLine_;
    std::string responses_;
    std::optional<Call> call_;

    State state_ = State::Idle;
    bool dialled_ = false;
    Moment since_;
    Moment nextRing_;
    Moment lastTyped_;
    Moment lastDelivered_;
    std::size_t escapeCharacters_ = 0;
    std::uint32_t dtrDrops_ = 0;
    bool lineClosed_ = false;  // no program has the line open
    std::optional<Moment> dtrFallsAt_;
};

}  // namespace vlm::softmodem
