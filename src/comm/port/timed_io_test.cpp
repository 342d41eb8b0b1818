/*
 * Checks the timed reads and writes on a MemoryPort with small buffers, 64 bytes in and 16 out, so
 * that both the buffered and the character by character paths are taken.
 */
#include "comm/port/timed_io.h"

#include <string>

#include "comm/port/memory_port_fixture.h"
#include "platform/machine_fixture.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;

class TimedIoTest : public platform::MachineTest {
protected:
    MemoryPort port{64, 16};
};

TEST_F(TimedIoTest, FindsAPromptInAnyCaseAndAfterAPartialMatch) {
    // The doubled "s" and the third star need a match that starts afresh inside a failed one.
    // "Username" lacks its colon and comes last, since the status is checked after the loop.
    const std::pair<const char*, int> cases[] = {{"Login:", 2}, {"Ussername:", 1}, {"***emsi", 3}, {"Username", 0}};
    for (const auto& [received, number] : cases) {
        port.Receive(received);
        EXPECT_EQ(Async_WaitForOneOf(port, "SERNAME:|ogin:|**EMSI", '|', 18).number, number) << received;
    }
    EXPECT_EQ(Async_Status(), PortStatus::Timeout);
    port.Receive("aaab");
    EXPECT_TRUE(Async_WaitForString(port, "aab", 18));
}

TEST_F(TimedIoTest, AChatteringPeerDoesNotProlongAWait) {
    int taken = 0;
    port.SetCharHook([&](char) {
        clock.Advance(100ms);
        // The limit of 1000 ends the test even if the deadline fails to. Each character costs 100
        // ms, so fewer than 15 means less than 1.5 seconds.
        if (++taken < 1000) port.Receive("x");
    });
    port.Receive("x");
    EXPECT_FALSE(Async_WaitForString(port, "never", 18));
    EXPECT_LT(taken, 15);
}

TEST_F(TimedIoTest, ReceivesUpToATerminatorOrALength) {
    port.Receive("one\rtwothree");
    EXPECT_EQ(Async_ReceiveUntil(port, 10, TerminatorSet("\r"), 18), "one");
    EXPECT_EQ(Async_ReceiveUntil(port, 3, {}, 18), "two");
    // Only five characters are there, so they stay in the buffer. The next call asks for more than
    // half the buffer, reads singly and returns them.
    EXPECT_EQ(Async_ReceiveUntil(port, 6, {}, 18), "");
    EXPECT_EQ(Async_StatusNumber(), 12923);
    EXPECT_EQ(Async_ReceiveUntil(port, 500, {}, 18), "three");
    EXPECT_EQ(Async_ReceiveUntil(port, 0, {}, 18), "");
    EXPECT_EQ(Async_StatusNumber(), 18904);
}

TEST_F(TimedIoTest, SendsMoreThanTheBufferHoldsOrNothingOfABlockThatFindsNoRoom) {
    const std::string text(100, 'x');
    port.ClearOptions(kPortPartialWrites);
    Async_SendStringWait(port, text, 18);
    EXPECT_EQ(port.TakeSent(), text);

    port.HoldOutput(true);
    Async_SendCharWait(port, 'a', 18);
    // The held "a" leaves 15 places for 16 bytes.
    EXPECT_EQ(Async_SendBlockWait(port, text.substr(0, 16), 18), 0U);
    EXPECT_EQ(Async_StatusNumber(), 12921);
    EXPECT_EQ(Async_SendBlockWait(port, "", 18), 0U);
    EXPECT_EQ(Async_StatusNumber(), 18904);
}

}  // namespace
}  // namespace vlm
