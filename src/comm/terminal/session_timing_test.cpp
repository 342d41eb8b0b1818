/*
 * Lets a terminal wait on an in-memory line and checks both what the caller receives and what the
 * local screen shows. Time is simulated: Timer_Delay and the blocking key reads move the clock on,
 * and After places an action inside such a wait. Looking for a key is also what refreshes the
 * fixed lines and ends the session, so the tests do that before they check a row. Sent empties
 * what it returns, so a second look covers only newer output.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "comm/terminal/terminal_fixture.h"

namespace vlm {
namespace {

using testing::EndsWith;
using testing::StartsWith;
using TimingTest = TerminalTest;

TEST_F(TimingTest, TimeLineIsRefreshedInPlaceAndWarns) {
    session.call.timeRec.minutesPerCall = 6;
    session.cost = 123456;
    terminal.ShowTimeLine("Title");
    EXPECT_EQ(Row(1), "Title                               Cost: 12.34  Min. left:  6       Time: 18:05");

    terminal.GotoXY(7, 9);
    terminal.SetColor(2, 0);
    // 61 of the 360 seconds pass, and the 299 that remain are shown as 4 whole minutes.
    Timer_Delay(61000);
    EXPECT_FALSE(terminal.KeyPressed());
    EXPECT_EQ(Row(1), "Your time is nearly up!             Cost: 12.34  Min. left:  4       Time: 18:06");
    // The refresh must put back colour and cursor. The code names the row first, so GotoXY(7, 9)
    // returns as 9;7.
    EXPECT_THAT(Sent(), EndsWith("\a\x1B[0;32;40m\x1B[9;7H"));

    EXPECT_FALSE(terminal.WaitForKey(1000));
    EXPECT_TRUE(terminal.sessionEnded());
    EXPECT_EQ(session.SecsLeft(), 0);
}

TEST_F(TimingTest, StoppedTimeShowsWhatIsLeftAndDoesNotRunOut) {
    session.call.timeRec.minutesPerCall = 59;
    session.call.state.timeStopped = true;
    terminal.ShowTimeLine("Upload");
    EXPECT_THAT(Row(1), EndsWith("Min. left:  59      Time: 18:05"));
    // After the delay 119 seconds remain, shown as 1, yet the title is not replaced by the
    // warning.
    session.call.timeRec.minutesPerCall = 3;
    Timer_Delay(61000);
    EXPECT_FALSE(terminal.KeyPressed());
    EXPECT_THAT(Row(1), StartsWith("Upload "));
    EXPECT_THAT(Row(1), EndsWith("Min. left:  1       Time: 18:06"));
    EXPECT_FALSE(terminal.sessionEnded());
}

TEST_F(TimingTest, SilentCallerIsWarnedOnceAndDropped) {
    terminal.settings().inactivityLimit = 60;
    After(29, [&] { EXPECT_EQ(Sent(), ""); });
    // Reads the screen, because Sent would take the bell away from the count at the end.
    After(31, [&] { EXPECT_THAT(Row(1), StartsWith("Still there?")); });
    EXPECT_EQ(terminal.ReadKey(), kKeyNone);
    EXPECT_TRUE(terminal.sessionEnded());
    EXPECT_EQ(std::ranges::count(Sent(), '\a'), 1);
}

TEST_F(TimingTest, StatusLinesStayBelowTheCallersOutput) {
    const auto press = [&](ScanCode key) {
        PressLocally(key);
        EXPECT_EQ(terminal.ReadKey(), kKeyNone);
    };
    session.record.writeLevel = 42;
    press(ScanCode::F2);
    EXPECT_EQ(Sent(), "");
    terminal.ClearScreen();
    terminal.WriteAt(1, 23, "last");
    terminal.NewLine();
    // Only the line break scrolls, from row 23 to 22. Text running past column 80 must move
    // nothing and leave row 24 alone.
    terminal.WriteAt(79, 23, "overflow");
    EXPECT_EQ(Row(22), "last");
    EXPECT_THAT(Row(24), StartsWith("Username: ALICE"));

    press(ScanCode::F2);
    EXPECT_THAT(Row(25), EndsWith("Schreib-Status: 42"));
    press(ScanCode::F1);
    EXPECT_EQ(Row(24), "");

    press(ScanCode::F6);
    EXPECT_EQ(Row(25), "User-Time: -5 Min.");
    EXPECT_EQ(session.SecsLeft(), 55 * 60);
    press(ScanCode::F9);
    EXPECT_FALSE(terminal.LocalMask());
    press(ScanCode::CtrlF1);
    EXPECT_TRUE(terminal.sessionEnded());
}

TEST_F(TimingTest, SysopKeysCannotComeFromTheLine) {
    // The brace list keeps the leading zero byte, at which a C string would end.
    Type(std::string{'\0', static_cast<char>(ScanCode::F5)});
    terminal.GetKey();
    terminal.GetKey();
    EXPECT_EQ(session.SecsLeft(), kSecsPerHour);
}

TEST_F(TimingTest, UserLineNamesVisibleCallers) {
    // CAROL's program was killed with her online.
    for (const auto& [number, name, hidden, running] : {std::tuple{1, "ALICE", false, true},
                                                        {2, "BOB", false, true},
                                                        {3, "EVE", true, true},
                                                        {5, "CAROL", false, false}}) {
        PortStatRec status = PortStat_New(name, hidden);
        status.state = PortState::Online;
        ASSERT_TRUE(PortStat_Write(board, number, status));
        if (running) OnPort(number);
    }
    PortStat_Set(board, 4, PortCommand::Wait);
    terminal.ShowUserLine();
    EXPECT_EQ(Row(21), "USER: ALICE/BOB");
}

}  // namespace
}  // namespace vlm
