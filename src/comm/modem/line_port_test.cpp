/*
 * Tests the line against a port in memory, a played modem and a test clock, so waits can be
 * measured without real delays. The line tests check what is sent, which speeds follow from a
 * result and how a call is ended. The ISDN tests change a rule and a call step by step and ask
 * after each change whether the box should answer; a script that writes a file shows whether the
 * rule's command ran.
 */
#include "comm/modem/line_port.h"

#include "comm/modem/isdn_calls.h"
#include "comm/modem/line_fixture.h"
#include "foundation/records/isdn_ext_rec.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;

// Covers lower case, an empty entry, which sends nothing, and a part without AT. The three tildes
// together wait 3 x 500 = 1500 ms.
TEST_F(LineTest, InitStringsAreSplitAtTildes) {
    profile.initStrings = {"atz~ATE0", "", "~~X1"};
    MemoryPort& port = AttachPlayedModem();
    line.InitModem();
    EXPECT_EQ(port.TakeSent(), "ATZ\rATE0\rATX1\r");
    EXPECT_GE(clock.Monotonic(), 1500ms);
}

TEST_F(LineTest, TheConnectTextDecidesTheSpeeds) {
    // The port speed stands before the connect speed, so this entry means 19200 for the port and
    // 9600 for the caller.
    profile.connectStrings[3] = {"CONNECT FAST", 19200, 9600, true};
    const struct {
        std::string result;
        bool locked, ours;
        int connectSpeed, portSpeed;
    } cases[] = {
        {"\r\nCONNECT 2400/ARQ\r\n", false, true, 2400, 2400},
        {"\r\nCONNECT 2400/ARQ\r\n", true, true, 2400, 38400},
        {"\r\nCONNECT FAST\r\n", false, true, 9600, 19200},
        {"\r\nCONNECT FAST\r\n", true, true, 9600, 38400},
        {"5\r", false, true, 1200, 1200},
        {"\r\nBUSY\r\n", false, false, 0, 38400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        profile.lockedSpeed = c.locked;
        // All cases share one line. BUSY must leave the connect speed alone, which shows only if
        // no value of the previous case is left.
        line.SetConnectSpeed(0);
        AttachPlayedModem().Receive(c.result);
        line.modem().WaitResult(5);
        EXPECT_EQ(line.EvalConnect(), c.ours);
        EXPECT_EQ(line.connectSpeed(), c.connectSpeed);
        EXPECT_EQ(line.port().speed(), c.portSpeed);
    }
}

TEST_F(LineTest, ASpecialResultRunsItsCommandAndHangsUpAtMostFiveTimes) {
    // Writes down the number of arguments and the first two, so the test sees how the command line
    // was split.
    PutScript("C:\\BIN\\FAX.BAT", R"(echo "$#:$1:$2" > "$VLM_DRIVE_C/RAN")");
    profile.hangUpSeconds = 10;
    profile.specialResults[1] = {.text = "CONNECT FAX", .portSpeed = 19200, .command = "fax.bat %s %b", .active = true};
    AttachPlayedModem().Receive("\r\nCONNECT FAX\r\n");
    line.modem().WaitResult(5);
    EXPECT_FALSE(line.EvalConnect());
    // Two arguments, although the result text contains a blank: a filled-in value stays one
    // argument. The 19200 shows that the port changed speed before the command ran.
    EXPECT_EQ(GetFile("C:\\RAN"), "2:CONNECT FAX:19200\n");
    // Five tries of 10 seconds each. The whole division swallows the short wait after the last
    // one.
    EXPECT_EQ(clock.Monotonic() / 10s, 5);
}

// A call that is still up is hung up before the modem hears anything, which the caller would read as text.
TEST_F(LineTest, ResettingTheModemHangsUpACallThatIsUp) {
    // Behaves like a modem that ends the call when DTR falls, so the first try succeeds.
    struct ModemPort : MemoryPort {
        void SetModemControl(ModemControl lines) override {
            MemoryPort::SetModemControl(lines);
            if (!lines.dtr) SetCarrier(false);
        }
    };
    auto owned = std::make_unique<ModemPort>();
    ModemPort& port = *owned;
    bool sentInCall = false;
    // Called for each character sent. Notes whether a call was up at that moment, and answers OK
    // at each carriage return so that the commands do not time out.
    port.OnSend([&port, &sentInCall, typed = std::string()](char character) mutable {
        sentInCall |= port.Carrier();
        if (character != '\r') return typed.push_back(character);
        typed.clear();
        port.Receive("\r\nOK\r\n");
    });
    line.Attach(std::move(owned), {.speed = 38400, .kind = PortKind::Fossil, .comNumber = 1});
    ASSERT_TRUE(DbFile_Write(board, profile, 1, board.port));
    ASSERT_TRUE(line.LoadModem());
    line.HangUpAndSetUpModem();
    EXPECT_EQ(port.TakeSent(), "ATT\rATS0=0\r");
    EXPECT_FALSE(sentInCall);
}

TEST_F(LineTest, SendFileWaitsForRoom) {
    const std::string text = std::string(200, 'x') + "\r\nlast\r\n";
    PutFile("C:\\NOTICE", text);
    // The line of 200 characters is far larger than the 16-byte buffers, so the write cannot
    // finish without waiting.
    line.Attach(std::make_unique<MemoryPort>(16, 16), {.kind = PortKind::Fossil});
    auto& port = static_cast<MemoryPort&>(line.port());
    port.HoldOutput(true);
    // Only a wait asks the abort test.
    port.SetAbortTest([&port] { return port.HoldOutput(false), false; });
    line.SendFile("C:\\NOTICE");
    EXPECT_EQ(port.TakeSent(), text);
}

TEST_F(LineTest, BadRecordsFailAndALocalLineIgnoresThem) {
    // No port record has been written yet.
    EXPECT_FALSE(line.Open());
    ASSERT_TRUE(DbFile_Write(board, ComPortRec{.speed = 9600, .kind = PortKind::Uart, .comNumber = 9}, 1, 1));
    EXPECT_FALSE(line.Open());

    // Matches none of the kinds that LoadModem builds.
    profile.kind = ModemKind{7};
    ASSERT_TRUE(DbFile_Write(board, profile, 1, 1));
    line.Attach(std::make_unique<MemoryPort>(), {});
    EXPECT_FALSE(line.LoadModem());

    // Uses the same records that have just failed, and works because the line forces both kinds to
    // None.
    LinePort local(board, 4096, true);
    ASSERT_TRUE(local.Open({.portSpeed = 2400}));
    EXPECT_TRUE(local.LoadModem());
    local.HangUpAndSetUpModem();
    EXPECT_TRUE(local.localMode());
    // No connect speed was given, so the port speed stands in for it.
    EXPECT_EQ(local.connectSpeed(), 2400);

    ASSERT_TRUE(DbFile_Write(board, ComPortRec{.kind = PortKind::Digi}, 1, 1));
    // Ending the program is the expected outcome, so it runs in a child process of the test.
    EXPECT_EXIT(static_cast<void>(line.Open()), testing::ExitedWithCode(10), "");
}

class IsdnTest : public LineTest {
protected:
    IsdnTest() { PutScript("C:\\BIN\\TAKE.BAT", R"(echo -n x >> "$VLM_DRIVE_C/RAN")"); }

    bool IsForTheBox() {
        // The rule is written anew each time, so a test can change its fields between two calls.
        EXPECT_TRUE(DbFile_Write(board, rule, 1, 1));
        MemoryPort& port = AttachPlayedModem();
        // The line's waits ask the abort test, and so let the call connect after the modem has answered.
        port.SetAbortTest([&port] { return port.Receive("\r\nCONNECT 64000\r\n"), false; });
        return calls.IsForTheBox(line);
    }

    IsdnExtRec rule{.eazList = "34", .serviceList = "7", .addServiceList = "-1", .command = "TAKE.BAT", .active = true};
    CapiCallInfo call{.eaz = '3', .service = 7, .addService = 2, .callerNumber = "0301234"};
    // Reads the member at each query, so a change to `call` takes effect at the next one.
    IsdnCalls calls{[this] { return call; }};
};

TEST_F(IsdnTest, ARuleTakesTheThirdCallOfAQuickSeries) {
    rule.callsNeeded = 3;
    // The gap of 16 seconds starts a new series, so the second call counts as the first of it. The
    // two gaps of 14 seconds are short enough, and the fourth call becomes the third of the series
    // and runs the command.
    for (const auto pause : {0s, 16s, 14s, 14s}) {
        EXPECT_EQ(GetFile("C:\\RAN"), "");
        clock.Advance(pause);
        EXPECT_FALSE(IsForTheBox());
    }
    EXPECT_EQ(GetFile("C:\\RAN"), "x");
}

TEST_F(IsdnTest, OtherCallsGoToTheBoxOrToNobody) {
    // The rule lists service 7 only, so it does not apply and the box gets the call.
    call.service = 1;
    EXPECT_TRUE(IsForTheBox());
    // The service still does not match, but the EAZ is now kept for the rule, and the box must
    // leave the call alone.
    rule.reservesEaz = true;
    EXPECT_FALSE(IsForTheBox());

    call.service = 7;
    rule.timeLimited = true;
    rule.dayMask = 0x7F;
    // A window that runs over midnight, from 22:00 to 06:00. The test's time lies outside it, so
    // the rule does not count, and neither does its hold on the EAZ.
    rule.timeFrom = 22 * 3600;
    rule.timeTo = 6 * 3600;
    EXPECT_TRUE(IsForTheBox());

    // Starting at 18:00 the window includes the test's time, and the rule applies again.
    rule.timeFrom = 18 * 3600;
    PutFile("C:\\NUMBERS", "Ann 0301234\r\n");
    rule.denyFile = "C:\\NUMBERS";
    EXPECT_FALSE(IsForTheBox());
    // The same list changes from forbidden to allowed numbers. A caller without a number is not on
    // it, so the command still does not run.
    rule.allowFile = std::exchange(rule.denyFile, {});
    call.callerNumber = "";
    EXPECT_FALSE(IsForTheBox());
    EXPECT_EQ(GetFile("C:\\RAN"), "");

    call.callerNumber = "0301234";
    EXPECT_FALSE(IsForTheBox());
    EXPECT_EQ(GetFile("C:\\RAN"), "x");
}

}  // namespace
}  // namespace vlm
