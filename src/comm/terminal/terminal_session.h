#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace vlm {

class Terminal;
struct UserRec;

// The caller's session as the terminal and the chat see it. It outlives the terminal and answers at all times, also
// while no session record is open (with a new account's defaults).
class TerminalSession {
public:
    virtual ~TerminalSession() = default;

    [[nodiscard]] virtual const UserRec& user() const = 0;
    // The command line of the current menu, for the sysop's status line.
    [[nodiscard]] virtual std::string currentMenu() const = 0;

    // While the time is stopped it cannot run out: then this is 99 minutes, and SecsOnClock what the limits leave.
    [[nodiscard]] virtual std::int32_t SecsLeft() = 0;
    [[nodiscard]] virtual std::int32_t SecsOnClock() = 0;
    // What the call has cost so far, in 1/10000 units.
    [[nodiscard]] virtual std::int32_t SessionCost() = 0;
    // Gives the caller more time, or takes some when negative.
    virtual void GrantTime(std::int32_t seconds) = 0;
    virtual void SetTimeFrozen(bool frozen) = 0;
    // While set, a session saved for a restarted box gives the caller the seconds that it names: the time that the
    // work under way would have given back at its end, which the restarted box never reaches.
    virtual void SetTimeBackOnResume(std::function<std::int32_t()> seconds) = 0;

    // How often the caller has paged the sysop during this call.
    [[nodiscard]] virtual std::int32_t pageCount() const = 0;
    virtual void CountPage() = 0;

    // Offers waiting node messages and chat requests on the row. True when something was shown.
    virtual bool PollNodeMessages(Terminal& terminal, int row) = 0;
};

// For its life, the time that `seconds` names goes back to a caller whose session a restarted box takes over.
class [[nodiscard]] TimeBackOnResume {
public:
    TimeBackOnResume(TerminalSession& session, std::function<std::int32_t()> seconds) : session_(session) {
        session_.SetTimeBackOnResume(std::move(seconds));
    }
    TimeBackOnResume(const TimeBackOnResume&) = delete;
    TimeBackOnResume& operator=(const TimeBackOnResume&) = delete;
    ~TimeBackOnResume() { session_.SetTimeBackOnResume({}); }

private:
    TerminalSession& session_;
};

}  // namespace vlm
