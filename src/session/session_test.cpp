/*
 * Checks how a session opens, counts the caller's time, books the call and survives a save and a
 * resume. ANNA's session is open already, so a test that changes her record or the time limits on
 * disk calls Session_Open again to make them count. For a resume, Session_Save writes the state,
 * session.emplace replaces the session without a log-off, as after a crash, and Session_Resume
 * must bring the state back. Time passes when the test moves the clock.
 */
#include "session/session.h"

#include "foundation/io/port_status.h"
#include "platform/console.h"
#include "session/login/login.h"
#include "session/session_fixture.h"

namespace vlm {
namespace {

TEST_F(SessionTest, OpeningRepairsTheUserAndStartsANewDay) {
    UserRec anna = Stored("ANNA");
    const Seconds firstLogin = anna.lastLogin;
    anna.minutesToday = 20;
    anna.emulation = 9;
    anna.timeTable = 0;
    ASSERT_TRUE(databases->users->WriteByKey(anna));
    ASSERT_TRUE(DbFile_Write(board, UserTimeRec{.minutesPerDay = 30}));

    // Without this minute both logins would bear the same time, and previousLogin could not be
    // told from lastLogin. Of the 30 minutes a day 20 are used, so 10 are left.
    clock.Advance(std::chrono::minutes(1));
    ASSERT_TRUE(Session_Open(*session, "ANNA"));
    EXPECT_EQ(session->SecsLeft(), 10 * 60);
    EXPECT_EQ(session->record().previousLogin, firstLogin);
    EXPECT_EQ(session->area().name, "ANNA");
    EXPECT_EQ(Stored("ANNA").emulation, 1);
    EXPECT_EQ(Stored("ANNA").timeTable, 1);
    EXPECT_THAT(LogText(), testing::HasSubstr("Mended in the account of ANNA: time table 0 became 1"));

    clock.Advance(std::chrono::hours(24));
    ASSERT_TRUE(Session_Open(*session, "ANNA"));
    EXPECT_EQ(Stored("ANNA").minutesToday, 0);

    // An unknown name must not leave the former caller behind: the session is closed and its user
    // is no longer ANNA.
    EXPECT_FALSE(Session_Open(*session, "NOBODY"));
    EXPECT_FALSE(session->isOpen());
    EXPECT_NE(session->user().name, "ANNA");
}

// The sysop's minutes count under whichever limit binds: the call's, or the rest of the day's.
TEST_F(SessionTest, TheSysopGivesAndTakesMinutesUnderEveryLimit) {
    // A limit that is left out does not bind. With 120 minutes a day, 60 a call and 100 used, the
    // day's last 20 are fewer than the call's 60 and win.
    const struct {
        UserTimeRec limits;
        std::int32_t usedToday;
        Seconds left;
    } cases[] = {
        {{.minutesPerCall = 20}, 0, 20 * 60},
        {{.minutesPerDay = 120, .minutesPerCall = 60}, 0, 60 * 60},
        {{.minutesPerDay = 120, .minutesPerCall = 60}, 100, 20 * 60},
        {{.minutesPerDay = 30}, 0, 30 * 60},
    };
    const auto press = [&](ScanCode key) {
        // The key comes from the sysop's console; kKeyNone shows that the session used it up and
        // handed nothing on.
        platform::TheConsole().PushKey({0, static_cast<std::uint8_t>(key)});
        EXPECT_EQ(session->terminal().ReadKey(), kKeyNone);
    };
    for (const auto& [limits, usedToday, left] : cases) {
        UserRec anna = Stored("ANNA");
        anna.minutesToday = usedToday;
        ASSERT_TRUE(databases->users->WriteByKey(anna));
        ASSERT_TRUE(DbFile_Write(board, limits));
        ASSERT_TRUE(Session_Open(*session, "ANNA"));
        EXPECT_EQ(session->SecsLeft(), left);

        press(ScanCode::F5);
        press(ScanCode::F5);
        EXPECT_EQ(session->SecsLeft(), left + 10 * 60);
        press(ScanCode::F6);
        EXPECT_EQ(session->SecsLeft(), left + 5 * 60);

        clock.Advance(std::chrono::minutes(8));
        Session_Logoff(*session, LogoffKind::KeepLine);
        // Eight minutes passed and five were given (5 + 5 - 5), so three are charged.
        EXPECT_EQ(Stored("ANNA").minutesToday, usedToday + 3) << left;
    }
}

TEST_F(SessionTest, OpeningClearsTheLastCallersFilesButNotHisUnsentMail) {
    PutFile(TempFile("DOOR.SYS"), "old");
    PutFile(TempFile("LOCALBBS.$$$"), "mail");
    PutFile(TempFile("LOCALBBS.$$#"), "4");
    PutFile("C:\\BOX\\PORTS\\MSGFILE.1", "psst");
    ASSERT_TRUE(Session_Open(*session, ""));
    EXPECT_FALSE(Exists(TempFile("DOOR.SYS")) || Exists("C:\\BOX\\PORTS\\MSGFILE.1"));
    EXPECT_EQ(GetFile(TempFile("LOCALBBS.$$$")), "mail");
    EXPECT_EQ(GetFile(TempFile("LOCALBBS.$$#")), "4");
    EXPECT_EQ(session->record().connectSpeed, 14400);
}

TEST_F(SessionTest, ASavedSessionIsResumedOnce) {
    ASSERT_TRUE(session->marks().MarkNumber(7, 3, MarkKind::Message));
    session->user().screenLines = 40;
    ASSERT_TRUE(Session_Save(*session));
    // Pins the size of the saved state, so a change to its layout shows up here.
    EXPECT_EQ(GetFile(TempFile("EXECDATA.TMP")).size(), 3109U);
    // The port's state, the session and the line's speed are spoiled on purpose: what is right
    // again afterwards must be the work of the resume.
    PortStat_Set(board, kOwnPort, PortCommand::Down);

    session.emplace(board, *databases, line, *this);
    line.SetConnectSpeed(0);
    ASSERT_TRUE(Session_Resume(*session));
    EXPECT_EQ(line.connectSpeed(), 14400);
    EXPECT_TRUE(session->marks().IsMarked(7, 3));
    // Goes with the 40 lines set before the save, not with the 25 that ANNA was added with.
    EXPECT_EQ(session->terminal().settings().inputRow, 37);
    const PortStatRec status = PortStat_Read(board, kOwnPort).value();
    EXPECT_TRUE(status.name == "ANNA" && status.state == PortState::Online && !status.drop);

    // The first resume used up the saved state.
    EXPECT_FALSE(Session_Resume(*session));
    EXPECT_FALSE(session->isOpen());
}

// Only the last save counts: a log-off that broke, and then a later one of the same session that did not.
TEST_F(SessionTest, AResumedSessionKnowsHowFarItsLogoffCame) {
    for (const LogoffStage stage : {LogoffStage::Charged, LogoffStage::None}) {
        ASSERT_TRUE(Session_Open(*session, "ANNA"));
        session->SetLogoffStage(LogoffStage::Listed);
        ASSERT_TRUE(Session_Save(*session));
        session->SetLogoffStage(stage);
        ASSERT_TRUE(Session_Save(*session));

        session.emplace(board, *databases, line, *this);
        ASSERT_TRUE(Session_Resume(*session));
        EXPECT_EQ(session->logoffStage(), stage);
    }
}

// The resumed caller is back at the prompt: the editor's, an upload's or a chat's stop of his time ended with them,
// and a stop that a script made at the prompt goes on.
TEST_F(SessionTest, AResumedSessionHasTheTimeLeftOfThePrompt) {
    ASSERT_TRUE(DbFile_Write(board, UserTimeRec{.minutesPerCall = 4}));
    // One of the four minutes runs off before the board's stop, hence 3 left. SecsLeft reports 99
    // minutes while the time stands still. With both stops made, the time is expected to run
    // again.
    const struct {
        bool byScript;
        bool byBoard;
        Seconds left;
    } cases[] = {{false, true, 3 * 60}, {true, true, 3 * 60}, {true, false, 99 * 60}, {false, false, 3 * 60}};
    for (const auto& [byScript, byBoard, left] : cases) {
        ASSERT_TRUE(Session_Open(*session, "ANNA"));
        session->record().timeFrozen = byScript;
        clock.Advance(std::chrono::minutes(1));
        if (byBoard) session->StopTime();
        ASSERT_TRUE(Session_Save(*session));

        session.emplace(board, *databases, line, *this);
        ASSERT_TRUE(Session_Resume(*session));
        EXPECT_EQ(session->SecsLeft(), left) << byScript << byBoard;
    }
}

// A chat that the sysop opens in the editor ends while the caller still writes.
TEST_F(SessionTest, TheTimeStaysStoppedUntilTheOutermostStopEnds) {
    ASSERT_TRUE(DbFile_Write(board, UserTimeRec{.minutesPerCall = 4}));
    ASSERT_TRUE(Session_Open(*session, "ANNA"));
    // Stops nest: after two starts and one end the time still stands, and the second end frees it.
    // The surplus end further down must not cancel the stop that follows it.
    session->StopTime();
    session->StopTime();
    session->ResumeTime();
    EXPECT_EQ(session->SecsLeft(), 99 * 60);
    session->ResumeTime();
    EXPECT_EQ(session->SecsLeft(), 4 * 60);
    session->ResumeTime();
    session->StopTime();
    EXPECT_EQ(session->SecsLeft(), 99 * 60) << "an end without a start is no stop to come";
}

// A chat or an upload that the crash cut gives back what it would have given back at its end, and an ended one
// gave it already.
TEST_F(SessionTest, AResumedSessionGetsBackTheTimeOfTheWorkThatWasCut) {
    ASSERT_TRUE(DbFile_Write(board, UserTimeRec{.minutesPerCall = 4}));
    // The call has 240 + 30 = 270 seconds and 180 pass, stopped or not, which leaves 90. Cut work
    // that gives back 120 makes it 210.
    const struct {
        Seconds back;
        bool cut;
        Seconds left;
    } cases[] = {{0, true, 90}, {2 * 60, true, 210}, {2 * 60, false, 90}};
    for (const auto& [given, cut, left] : cases) {
        const Seconds back = given;
        ASSERT_TRUE(Session_Open(*session, "ANNA"));
        session->GrantTime(30);
        session->StopTime();
        std::optional<CutWork> work;
        work.emplace(*session, CutWorkRecord{.timeBack = [back] { return back; }});
        clock.Advance(std::chrono::minutes(3));
        // Ended before the save, the work has no say in it, and its timeBack adds nothing.
        if (!cut) work.reset();
        ASSERT_TRUE(Session_Save(*session));

        session.emplace(board, *databases, line, *this);
        ASSERT_TRUE(Session_Resume(*session));
        EXPECT_EQ(session->SecsLeft(), left) << back << cut;
    }
}

TEST_F(SessionTest, TheLoginCommandGetsTheNameAsOneLiteralArgument) {
    PutScript("C:\\BOX\\HELLO.BAT", "printf '[%s]' \"$@\" > " + driveC.path() + "/SEEN");
    board.portData.loginCommand = "C:\\BOX\\HELLO.BAT @U @CS @C";
    // The name has blanks and placeholders of its own. It must arrive as one argument with its @CS
    // untouched, while those of the command become 10 and 0; replacing @C first would leave a
    // stray S.
    session->user().name = "A @CS %E5";
    Session_RunLoginMacro(*session);
    EXPECT_EQ(GetFile("C:\\SEEN"), "[A @CS %E5][10][0]");
}

}  // namespace
}  // namespace vlm
