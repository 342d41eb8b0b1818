/*
 * Checks the command language and the telnet decoder on plain strings, without a pty or a socket.
 * Keys pass through CommandLine to Execute, as they do in the modem, and the tests look at the
 * resulting Request, the changed Settings or the decoded bytes.
 */
#include <gtest/gtest.h>

#include "softmodem/at_commands.h"
#include "softmodem/telnet.h"

namespace vlm::softmodem {
namespace {

using namespace std::string_literals;
using Action = Request::Action;

// Executes every completed line but returns only the last request. A default one, with
// Action::None, comes back if no line was completed.
Request Type(std::string_view keys, Settings& settings) {
    CommandLine line;
    Request last;
    for (const char c : keys) {
        if (const auto commands = line.Feed(c, settings)) last = Execute(*commands, settings);
    }
    return last;
}

TEST(AtCommands, LinesAreUnderstood) {
    const struct {
        const char* keys;
        Action action;
        const char* report;
    } cases[] = {
        {"noise aat &f e0 m0 x4 &c1 &d2 \\n3\r", Action::None, ""},
        {"ATS7=61S7?\r", Action::None, "\r\n061\r\n"},
        {"ATS7=256\r", Action::Error, ""},
        {"ATS99999999999=1\r", Action::Error, ""},
        {"ATE2\r", Action::Error, ""},
        {"AT!\bH0\r", Action::HangUp, ""},
        {"ATS0=2\rATZ\rATS0?\rA/", Action::None, "\r\n000\r\n"},
        {"ATX3DT12\r", Action::Dial, ""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, or a register set by one would show in the next.
        Settings settings;
        const Request request = Type(c.keys, settings);
        EXPECT_EQ(request.action, c.action) << c.keys;
        EXPECT_EQ(request.report, c.report) << c.keys;
    }
}

TEST(AtCommands, ResultsFollowTheSettings) {
    Settings settings;
    EXPECT_EQ(settings.Render(ResultCode::Connect, " 9600"), "\r\nCONNECT 9600\r\n");
    // The settings carry over within this test, so Q1 below acts on top of V0.
    Type("ATV0\r", settings);
    EXPECT_EQ(settings.Render(ResultCode::Busy), "7\r");
    Type("ATQ1\r", settings);
    EXPECT_EQ(settings.Render(ResultCode::Ok), "");
}

TEST(Telnet, CommandsAreTakenOutEvenByteByByte) {
    Telnet telnet;
    telnet.Open(true);
    std::string data;
    std::string replies;
    // Two kinds of Enter, an offer of the window size and that size, then binary mode.
    for (const char c : "a\r\nb\r\0\xFF\xFB\x1F\xFF\xFA\x1F\0P\xFF\xFF\xFF\xF0\xFF\xFB\0\r\n\xFF\xFF"s) {
        // Single bytes make the decoder keep its state across calls, even in the middle of a
        // command.
        telnet.Decode({&c, 1}, data, replies);
    }
    // Before binary mode, "\r\n" and "\r\0" both shrink to "\r"; after it, "\r\n" stays whole. A
    // doubled \xFF is one data byte.
    EXPECT_EQ(data, "a\rb\r\r\n\xFF");
    EXPECT_EQ(replies, "\xFF\xFE\x1F");
}

}  // namespace
}  // namespace vlm::softmodem
