// A caller for unit tests: a terminal on an in-memory line, with the board's real texts.
//
// Waiting costs no real time. When the typed keys run out, the inactivity limit or the caller's hour ends the session.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comm/modem/line_port.h"
#include "comm/port/memory_port_fixture.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/foundation_fixture.h"
#include "foundation/records/caller.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/dates.h"

namespace vlm {

// Its time is counted as the box counts it: an hour for the call, from the moment it is made.
class FakeTerminalSession : public TerminalSession {
public:
    FakeTerminalSession() {
        record.name = "ALICE";
        record.screenLines = 24;
        call.timeRec.minutesPerCall = 60;
    }
    FakeTerminalSession(const FakeTerminalSession&) = delete;
    FakeTerminalSession& operator=(const FakeTerminalSession&) = delete;

    const UserRec& user() const override { return record; }
    std::string currentMenu() const override { return "MENU MAIN"; }
    std::int32_t SecsLeft() override { return User_SecsLeft(call).seconds; }
    std::int32_t SecsOnClock() override { return User_SecsOnClock(call).seconds; }
    std::int32_t SessionCost() override { return cost; }
    void GrantTime(std::int32_t seconds) override { call.state.granted += seconds; }
    void StopTime() override { timeFrozen = true; }
    void ResumeTime() override { timeFrozen = false; }
    void BeginCutWork(CutWorkRecord work) override { cutWork.push_back(std::move(work)); }
    void EndCutWork() override { cutWork.pop_back(); }
    void PrepareResume() override {}
    std::int32_t pageCount() const override { return pages; }
    void CountPage() override { ++pages; }
    bool PollNodeMessages(Terminal& /*terminal*/, int /*row*/) override { return false; }

    OfflineCaller call;
    UserRec& record = call.userRec;
    bool& timeFrozen = call.state.timeStopped;
    std::vector<CutWorkRecord> cutWork;
    std::int32_t cost = 0;
    std::int32_t pages = 0;
};

// What happens while the code under test waits.
class Timeline : public platform::EventSource {
public:
    explicit Timeline(const platform::Clock& clock) : clock_(clock) {}

    void After(platform::Millis delay, std::function<void()> action) {
        actions_.emplace(clock_.Monotonic() + delay, std::move(action));
    }

    bool Serve() override {
        if (actions_.empty() || actions_.begin()->first > clock_.Monotonic()) return false;
        actions_.extract(actions_.begin()).mapped()();
        return true;
    }
    platform::Millis PrepareWait(std::vector<platform::Watch>& /*watches*/) override { return platform::Millis::max(); }

private:
    const platform::Clock& clock_;
    std::multimap<platform::Millis, std::function<void()>> actions_;
};

// ALICE is on port 1 with an ANSI screen of 24 rows.
class TerminalTest : public FoundationTest {
protected:
    TerminalTest() {
        line.Attach(std::make_unique<MemoryPort>(), {.kind = PortKind::Fossil});
        Inp_ClearError();
    }

    MemoryPort& port() { return static_cast<MemoryPort&>(line.port()); }
    // The caller types. An Esc that is followed by "[" and a letter is a cursor key.
    void Type(std::string_view keys) { port().Receive(keys); }
    // The sysop types.
    static void TypeLocally(std::string_view keys) {
        for (const char key : keys) platform::TheConsole().PushKey(platform::CharKey(key));
    }
    static void PressLocally(ScanCode key) { platform::TheConsole().PushKey({0, static_cast<std::uint8_t>(key)}); }
    void After(int seconds, std::function<void()> action) {
        timeline.After(std::chrono::seconds(seconds), std::move(action));
    }

    // What the caller has received since the last call.
    std::string Sent() { return port().TakeSent(); }
    // The local copy, without the blanks at the ends of its rows.
    static std::string Row(int row) { return platform::TheConsole().RowText(row); }
    static std::string Screen() {
        std::string text;
        for (int row = 1; row <= platform::TheConsole().rows(); ++row) text += Row(row) + "\n";
        return text;
    }
    static TextAttr AttrAt(int column, int row) { return platform::TheConsole().At({column, row}).attribute; }

    LinePort line{board, 0, false};
    FakeTerminalSession session;
    Terminal terminal{line, session};
    Timeline timeline{clock};
};

}  // namespace vlm
