// Whole calls through the real softmodem, sz and rz, on both drivers, with the starter board's records.
#include <gmock/gmock.h>

#include <random>

#include "comm/modem/line_fixture.h"
#include "comm/modem/transfer.h"
#include "foundation/util/timer.h"
#include "install/board_fixture.h"
#include "platform/softmodem_fixture.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::Key;

constexpr int kPatienceTicks = 1000;
// The numbers under which the tests run these protocols and read their logs.
constexpr int kZmodem = 1;
constexpr int kAscii = 2;

// The size is the seed, so a size always gives the same bytes. In 300000 of them each value is
// expected over a thousand times, so control codes such as XON and XOFF are well represented.
std::string Noise(std::size_t size) {
    std::minstd_rand random(size);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() >> 8);
    return bytes;
}

// Sets up a board, a softmodem and a line for one call at a time. A test first changes settings if
// it needs to, then lets AnswerCall open the line and take the call, and uses the returned Peer as
// the caller's end. Since the record is written when the line is opened, later changes to settings
// have no effect on that line.
class CallTest : public BoardTest, public testing::WithParamInterface<PortKind> {
protected:
    CallTest() : BoardTest("[modem]\nringBeforeDial = Indicator") {
        UseRealClock();
        PutDirectory("C:\\UP");
        PutDirectory("C:\\CALLER");
    }

    void OpenLine() {
        settings.kind = GetParam();
        ASSERT_TRUE(DbFile_Write(board, settings, 1, 1));
        ASSERT_TRUE(line.Open() && line.LoadModem());
        line.HangUpAndSetUpModem();
        line.InitModem();
        ASSERT_EQ(line.modem().LastResult(), "OK");
    }

    // Opens the line for the first call only, so a second call meets the port as the first one
    // left it. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    Peer AnswerCall(RingWatch watch = RingWatch::WaitingForCall) {
        if (!line.hasPort()) OpenLine();
        Peer caller = modem.Call();
        EXPECT_TRUE(Eventually([&] { return line.Ringing(watch); }));
        line.Answer();
        // The modem may report further rings before the result of answering, so results are taken
        // until the status is no longer Ring.
        do {
            line.modem().WaitResult(kPatienceTicks);
        } while (Async_Status() == PortStatus::Ring);
        EXPECT_TRUE(line.EvalConnect());
        return caller;
    }

    void ExpectWorkingLine(Peer& caller) {
        EXPECT_TRUE(line.port().Carrier());
        caller.Send("ping!");
        // The text is compared by its end, since bytes from earlier in the call may still stand
        // before it. The terminator itself is not part of the result.
        EXPECT_THAT(line.port().ReadStringTimed(0, TerminatorSet("!"), kPatienceTicks), testing::EndsWith("ping"));
        line.port().WriteString("pong");
        EXPECT_TRUE(caller.Hears("pong"));
    }

    // Runs a protocol against a shell command of the caller's.
    bool Transfer(Peer& caller, int protocol, XferKind kind, std::string_view files, const std::string& command) {
        // Without this the log would also list the files of an earlier transfer.
        Xfer_DeleteLog(board, protocol);
        HostProcess theirs({"sh", "-c", "cd \"$VLM_DRIVE_C/CALLER\"; exec 2>/dev/null; " + command}, caller.fd());
        const bool done = Xfer_Run(line, protocol, kind, ProtocolFile::Port, files, "");
        // The command shares the caller's descriptor, so it must be gone before the test reads
        // from the caller again.
        EXPECT_TRUE(Eventually([&] { return theirs.Ended(); }));
        return done;
    }

    // Sends far more than all buffers on the way hold, and checks that the line stops in between.
    void ExpectHaltAndResume(Peer& caller, const std::function<void(bool)>& hold) {
        // Every line holds its own offset: 0, 3, 6, 9, 12, 16 and so on. A lost or repeated
        // stretch therefore shows in the final comparison.
        std::string text;
        while (text.size() < 4'000'000) text += std::to_string(text.size()) + "\r\n";
        std::string_view rest = text;
        const auto writeMore = [&] {
            // The port may take only part of what is offered; the rest is kept for the next try.
            if (!rest.empty()) rest.remove_prefix(line.port().WriteBlockEx(rest));
            return caller.Heard().size();
        };
        // Output must be seen to flow first, or a line that never started would pass for a halted
        // one.
        ASSERT_TRUE(Eventually([&] { return writeMore() > 0; }));
        hold(true);
        // Nothing is added while the request to stop is on its way.
        ASSERT_TRUE(Eventually([&] { return line.port().CharReady(); }));
        // Keeps offering text until the buffer is full, and gives a line that does not stop the
        // time to be noticed.
        for (int pass = 0; pass < 200; ++pass, Timer_Delay(1)) writeMore();
        EXPECT_EQ(line.port().OutFree(), 0U);
        EXPECT_LT(caller.Heard().size(), text.size() / 4);
        hold(false);
        ASSERT_TRUE(Eventually([&] { return writeMore() >= text.size(); }));
        // A plain truth check, so that a failure does not print four million characters.
        EXPECT_TRUE(caller.Heard() == text);
    }

    // The modem is declared before the line, so it outlives the line when a test ends.
    SoftModem modem;
    ProtocolSetting protocolSetting{board};
    ComPortRec settings = DbFile_Read<ComPortRec>(board, 1, 1).value();
    LinePort line{board, 0, false};
};

// Runs each test of the fixture twice, once for each driver.
INSTANTIATE_TEST_SUITE_P(Kinds, CallTest, testing::Values(PortKind::Uart, PortKind::Fossil),
                         [](const auto& test) { return test.param == PortKind::Uart ? "Uart" : "Fossil"; });

TEST_P(CallTest, AnswersNoticesTheLossAndAnswersAgain) {
    Peer first = AnswerCall();
    EXPECT_EQ(line.connectText(), "CONNECT 38400");
    EXPECT_EQ(line.connectSpeed(), 38400);
    EXPECT_THAT(BoxLog(), testing::HasSubstr("CONNECT 38400 with 38400 BPS on COM:1 [Caller]"));
    ExpectWorkingLine(first);
    first.HangUp();
    EXPECT_TRUE(Eventually([&] { return !line.port().Carrier(); }));
    // The box has to hang up its own end and set up the modem again before the next call can be
    // taken.
    line.HangUp();
    line.InitModem();

    Peer second = AnswerCall(RingWatch::BeforeDial);
    EXPECT_FALSE(line.port().RingEdge());
    ExpectWorkingLine(second);
    line.port().WriteString("bye");
    line.HangUp();
    EXPECT_TRUE(Eventually([&] { return second.IsCutOff(); }));
    // The "bye" written just before the hang-up must still get through, and "pong" is left from
    // the check of the working line.
    EXPECT_EQ(second.Heard(), "pongbye");
}

TEST_P(CallTest, ACallSurvivesTheHandOverToAnotherProgram) {
    Peer caller = AnswerCall();
    // False leaves the call standing while no port is open. What the caller sends meanwhile has to
    // be there when the line is opened again; OpenLine is not used, as it would hang up.
    line.Close(false);
    caller.Send("early");
    ASSERT_TRUE(line.Open() && line.LoadModem());
    EXPECT_EQ(line.port().ReadStringTimed(5, {}, kPatienceTicks), "early");
    ExpectWorkingLine(caller);
    line.Close(true);
    EXPECT_TRUE(Eventually([&] { return caller.IsCutOff(); }));
}

TEST_P(CallTest, XoffHaltsOutput) {
    // Has to come before AnswerCall, which writes the settings to the board.
    settings.xonXoff = true;
    Peer caller = AnswerCall();
    ExpectHaltAndResume(caller, [&](bool held) { caller.Send(held ? "\x13." : "\x11"); });
    // Just the dot is left: XOFF and XON are taken out by the driver and do not reach the reader.
    EXPECT_EQ(line.port().InCount(), 1U);
}

TEST_P(CallTest, ALowCtsHaltsOutput) {
    Peer caller = AnswerCall();
    ExpectHaltAndResume(caller, [&](bool held) {
        // The line changes before the dot is sent, so the dot's arrival proves that the new state
        // holds.
        modem.lines().cts = !held;
        caller.Send(".");
    });
}

TEST_P(CallTest, ZmodemMovesFilesBothWaysAndLogsThem) {
    // With XON/XOFF on, the noise also shows that data bytes equal to those codes get across.
    settings.xonXoff = true;
    Peer caller = AnswerCall();
    const std::string binary = Noise(300'000);
    PutFile("C:\\files\\data.bin", binary);
    PutFile("C:\\files\\README", "text");
    PutFile("C:\\BATCH.LST", "C:\\FILES\\DATA.BIN\r\nC:\\FILES\\README\r\n");
    EXPECT_TRUE(Transfer(caller, kZmodem, XferKind::Send, "@C:\\BATCH.LST", "rz -b"));
    EXPECT_TRUE(GetFile("C:\\CALLER\\DATA.BIN") == binary);
    const XferLog sent = Xfer_ParseLog(board, kZmodem, XferDirection::Sent);
    EXPECT_THAT(sent.list, ElementsAre(Key("DATA.BIN"), Key("README")));
    // 300000 bytes of noise and the four of "text".
    EXPECT_EQ(sent.bytes, 300'004);

    // Names that cannot be kept on the DOS side: blanks, a leading dash, two dots, a device name
    // and the sign that marks a list. The two long ones shorten to the same name, so the second
    // gets ~1.
    for (const char* name : {"-a long name.tar.gz", "-a long name.2.gz", "NUL", "@x"})
        PutFile(std::string("C:\\CALLER\\") + name, "x");
    // The path before the dash keeps sz from taking these names for options. The full path of
    // data.bin must not show up in the received name.
    EXPECT_TRUE(Transfer(caller, kZmodem, XferKind::Receive, "C:\\UP\\", "sz -bf \"$PWD/data.bin\" ./-* NUL @x"));
    EXPECT_TRUE(GetFile("C:\\UP\\DATA.BIN") == binary);
    EXPECT_THAT(Xfer_ParseLog(board, kZmodem, XferDirection::Received).list,
                ElementsAre(Key("DATA.BIN"), Key("_-A_LONG.GZ"), Key("_-A_LO~1.GZ"), Key("_NUL"), Key("_X")));
    ExpectWorkingLine(caller);
}

TEST_P(CallTest, ABrokenTransferReportsOnlyWholeFiles) {
    Peer caller = AnswerCall();
    for (const std::string side : {"C:\\FILES\\", "C:\\CALLER\\OUT\\"}) {
        PutFile(side + "A.TXT", "whole");
        // Far larger than the cut, so the break falls inside this file, after the five bytes of
        // A.TXT have gone through.
        PutFile(side + "B.BIN", Noise(3'000'000));
    }
    // The caller's line dies after 100000 bytes.
    const std::string cut = "dd bs=1 count=100000";
    const std::string hangUp = "; socat -u /dev/null FD:1,shut-down";
    EXPECT_FALSE(Transfer(caller, kZmodem, XferKind::Send, "C:\\FILES\\*.*", cut + " | timeout 50 rz -b" + hangUp));
    EXPECT_THAT(Xfer_ParseLog(board, kZmodem, XferDirection::Sent).list, ElementsAre(Key("A.TXT")));
    line.HangUp();

    caller = AnswerCall();
    EXPECT_FALSE(Transfer(caller, kZmodem, XferKind::Receive, "C:\\UP\\", "sz -b OUT/* | " + cut + hangUp));
    EXPECT_THAT(Xfer_ParseLog(board, kZmodem, XferDirection::Received).list, ElementsAre(Key("A.TXT")));
    // Hidden files and directories are included, so a remnant of B.BIN would be found in any form.
    EXPECT_THAT(platform::Find("C:\\UP\\*.*", platform::kAttrHidden | platform::kAttrDirectory), testing::SizeIs(1));
}

TEST_P(CallTest, AsciiTextEndsAtCtrlZAndIsCancelledByCtrlX) {
    Peer caller = AnswerCall();
    // In printf \032 is octal for 26, Ctrl-Z. The text after it must not reach the file.
    EXPECT_TRUE(Transfer(caller, kAscii, XferKind::Receive, "C:\\UP\\EDIT.TMP", R"(printf 'one\r\ntwo\r\n\032more')"));
    EXPECT_EQ(GetFile("C:\\UP\\EDIT.TMP"), "one\r\ntwo\r\n");
    // The caller needs no program to receive plain text, so the command does nothing and the Peer
    // itself hears the lines.
    EXPECT_TRUE(Transfer(caller, kAscii, XferKind::Send, "C:\\UP\\", "true"));
    EXPECT_TRUE(caller.Hears("one\r\ntwo\r\n"));
    EXPECT_EQ(Xfer_ParseLog(board, kAscii, XferDirection::Sent).bytes, 10);
    // Octal 030 is 24, Ctrl-X. The transfer fails, and the file from the first transfer must stay
    // as it was.
    EXPECT_FALSE(Transfer(caller, kAscii, XferKind::Receive, "C:\\UP\\EDIT.TMP", R"(printf 'cancelled\030')"));
    EXPECT_EQ(GetFile("C:\\UP\\EDIT.TMP"), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace vlm
