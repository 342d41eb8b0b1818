#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace vlm {

class Terminal;
struct UserRec;

// What a piece of work under way does should a run-time error cut it off. `putInOrder` runs once the program that
// has the line has ended, and before the session is saved again: what a chat or an upload would have put in order at
// its end. `timeBack` names the seconds that the work would have given back to the caller at its end, which a box
// that takes the session over gives him instead. Either may be empty.
struct CutWorkRecord {
    std::function<void()> putInOrder;
    std::function<std::int32_t()> timeBack;
};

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
    // Stops the caller's clock until the ResumeTime that matches it: stops nest, and the clock runs again after the
    // last.
    virtual void StopTime() = 0;
    virtual void ResumeTime() = 0;
    // Work under way that a run-time error would cut off; they nest. See CutWork.
    virtual void BeginCutWork(CutWorkRecord work) = 0;
    virtual void EndCutWork() = 0;
    // The box waits for the caller: what a box that takes the session over after a run-time error needs is made
    // ready for the crash handler to write.
    virtual void PrepareResume() = 0;

    // How often the caller has paged the sysop during this call.
    [[nodiscard]] virtual std::int32_t pageCount() const = 0;
    virtual void CountPage() = 0;

    // Offers waiting node messages and chat requests on the row. True when something was shown.
    virtual bool PollNodeMessages(Terminal& terminal, int row) = 0;
};

// For its life, the session holds the record of the work as cut off. The innermost puts in order first, and its time
// back is the one given.
class [[nodiscard]] CutWork {
public:
    CutWork(TerminalSession& session, CutWorkRecord work) : session_(session) {
        session_.BeginCutWork(std::move(work));
    }
    CutWork(const CutWork&) = delete;
    CutWork& operator=(const CutWork&) = delete;
    ~CutWork() { session_.EndCutWork(); }

private:
    TerminalSession& session_;
};

}  // namespace vlm
