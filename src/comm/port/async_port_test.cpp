/*
 * Checks what AsyncPort itself does with its two rings, with no driver below: where reads stop,
 * how writes split, and how waits end. Bytes are put straight into a MemoryPort and taken out
 * again, and each result is compared together with the status number, which one global word holds
 * for the last operation. The last test uses a port without hardware, where waiting would be
 * pointless.
 */
#include "comm/port/async_port.h"

#include <gtest/gtest.h>

#include "comm/port/memory_port_fixture.h"
#include "platform/machine_fixture.h"

namespace vlm {
namespace {

class AsyncPortTest : public platform::MachineTest {};

enum class Read { String, Ex, Block, Timed };

TEST_F(AsyncPortTest, ReadsEndAtTerminatorsLengthsAndEmptyBuffers) {
    // Longer than the 255 characters at which ReadString stops, while ReadStringEx returns all
    // 300.
    const std::string endless(300, 'x');
    const struct {
        Read read;
        PortOptions options;
        std::string buffered;
        std::size_t maxLength;
        std::string terminators, text;
        int status;
        std::size_t left;
    } cases[] = {
        {Read::String, 0, "AT\rX", 0, "\r", "AT", 0, 1},
        {Read::String, kPortKeepTerminator, "AT\rX", 0, "\r", "AT\r", 0, 1},
        {Read::String, 0, "AT", 0, "\r", "", 12922, 2},
        {Read::String, kPortPartialReads, "AT", 0, "\r", "AT", 12924, 0},
        {Read::String, 0, "ABC", 2, "", "AB", 0, 1},
        {Read::String, 0, "AT", 0, "", "", 18904, 2},
        {Read::String, kPortPartialReads, endless, 0, "\r", endless.substr(0, 255), 12925, 44},
        {Read::String, kPortIgnoreCase, "abGc", 0, "g", "ab", 0, 1},
        {Read::Ex, 0, endless + "\r", 0, "\r", endless, 0, 0},
        {Read::Ex, kPortPartialReads, "AB", 5, "", "AB", 12920, 0},
        {Read::Ex, kPortPartialReads, "", 5, "", "", 12922, 0},
        {Read::Block, 0, "AB\rC", 0, "\r", "AB", 0, 1},
        {Read::Block, kPortPartialReads, "ABC", 0, "\r", "ABC", 0, 0},
        {Read::Block, kPortPartialReads, "ABC", 5, "", "ABC", 12920, 0},
        {Read::Timed, 0, "AB", 0, "\r", "", 12923, 2},
        {Read::Timed, kPortPartialReads, "AB", 0, "\r", "AB", 12923, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Every case runs across the end of the ring.
        MemoryPort port(310);
        port.Receive(std::string(309, '-'));
        // Taking the 309 bytes out leaves the ring empty with its start at index 309, so the next
        // byte lands in the last place and the one after it at index 0.
        port.ReadBlock(309, {});
        // SetOptions only adds bits, so a case that wants exact case needs this one cleared first.
        port.ClearOptions(kPortIgnoreCase);
        port.SetOptions(c.options);
        port.Receive(c.buffered);
        const TerminatorSet set(c.terminators);
        EXPECT_EQ(c.read == Read::String  ? port.ReadString(c.maxLength, set)
                  : c.read == Read::Ex    ? port.ReadStringEx(c.maxLength, set)
                  : c.read == Read::Block ? port.ReadBlock(c.maxLength, set)
                                          : port.ReadStringTimed(c.maxLength, set, 5),
                  c.text);
        // Warnings carry 10000 on top of their code: 12922 is BufferEmpty. Without
        // kPortPartialReads an unfinished read returns nothing and leaves its characters buffered,
        // as the two of "AT" show.
        EXPECT_EQ(Async_StatusNumber(), c.status);
        EXPECT_EQ(port.InCount(), c.left);
    }
}

TEST_F(AsyncPortTest, WritesAreWholeOrPartialAsTheOptionSays) {
    MemoryPort port(16, 5);
    port.HoldOutput(true);
    port.ClearOptions(kPortPartialWrites);
    // Ten characters do not fit the output ring of five, and without the option none of them is
    // queued.
    port.WriteString("0123456789");
    EXPECT_EQ(Async_StatusNumber(), 12921);
    EXPECT_EQ(port.OutCount(), 0U);

    port.SetOptions(kPortPartialWrites);
    EXPECT_EQ(port.WriteBlockEx("0123456789"), 5U);
    // Held output never makes room, so the wait of 3 ticks runs out and the x is not queued.
    EXPECT_FALSE(port.WriteAll("x", 3));
    port.HoldOutput(false);
    // These 22 characters pass through a ring of five, so WriteAll has to go on each time some
    // have left.
    EXPECT_TRUE(port.WriteAll("longer than the buffer", 3));
    EXPECT_EQ(port.TakeSent(), "01234longer than the buffer");
}

TEST_F(AsyncPortTest, TheErrorHookSeesAnAbortBeforeItIsMadePlain) {
    MemoryPort port;
    int seen = 0;
    port.SetErrorHook([&](AsyncPort&, int status) { seen = status; });
    port.SetWarningsPlain(true);
    port.SetAbortTest([] { return true; });
    EXPECT_FALSE(port.WaitChar(1000));
    // The hook runs while the status still has its 10000; only afterwards is 12926 turned into
    // 2926.
    EXPECT_EQ(seen, 12926);
    EXPECT_EQ(Async_StatusNumber(), 2926);
}

TEST_F(AsyncPortTest, APortWithoutHardwareNeverWaits) {
    const auto port = NonePort::Open({.inputSize = 100, .outputSize = 100});
    EXPECT_EQ(port->ReadString(10, {}), "");
    // An empty read on the memory port gives 12922; here the code comes without the 10000.
    EXPECT_EQ(Async_StatusNumber(), 2922);
    EXPECT_FALSE(port->WaitChar(100));
    EXPECT_TRUE(port->WriteAll(std::string(20000, 'x'), 100));
    port->DrainOutput(100);
    EXPECT_FALSE(port->Carrier());
    // The clock has not moved, so neither the 20000 characters nor the drain spent any of their
    // 100 ticks.
    EXPECT_EQ(clock.Monotonic().count(), 0);
}

}  // namespace
}  // namespace vlm
