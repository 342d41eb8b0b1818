// The UART and the FOSSIL driver on the wire of a caller who is already connected.
#include <gmock/gmock.h>

#include <cstring>

#include "comm/port/fossil_port.h"
#include "comm/port/uart_port.h"
#include "platform/child.h"
#include "platform/softmodem_fixture.h"
#include "platform/wire.h"

namespace vlm {
namespace {

using platform::FossilFunction;

// The rings are small, so a few hundred bytes are enough to fill them and bring flow control into
// play.
constexpr PortSetup kSetup{.line = {.speed = 38400}, .inputSize = 100, .outputSize = 100};

// Puts a socket pair in place of the line. One end is named to the port through VLM_COM1, the
// other is the caller's. The fixture keeps the port's end for the whole test, so a port can be
// closed and another opened on the same call.
class SocketTest : public platform::MachineTest {
protected:
    SocketTest() {
        // The bytes travel through a real socket, so the waits have to take real time.
        UseRealClock();
        int ends[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        ours = platform::Descriptor(ends[0]);
        peer = Peer(platform::Descriptor(ends[1]));
        setenv("VLM_COM1", ("/dev/fd/" + std::to_string(ours.get())).c_str(), 1);
    }
    ~SocketTest() override { unsetenv("VLM_COM1"); }

    platform::Descriptor ours;
    Peer peer{{}};
};

// Runs each of its tests once on the UART and once on the FOSSIL driver, so both must behave alike
// unless a test asks for the kind.
class DriverTest : public SocketTest, public testing::WithParamInterface<PortKind> {
protected:
    static std::unique_ptr<AsyncPort> Open(const PortSetup& setup = kSetup) {
        if (GetParam() == PortKind::Uart) return UartPort::Open(setup);
        return FossilPort::Open(setup);
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, DriverTest, testing::Values(PortKind::Uart, PortKind::Fossil),
                         [](const auto& test) { return test.param == PortKind::Uart ? "Uart" : "Fossil"; });

TEST_P(DriverTest, ARefusedOpenTellsWhyAndLeavesTheCallUp) {
    const bool uart = GetParam() == PortKind::Uart;
    const struct {
        PortSetup setup;
        int status;
    } cases[] = {
        {{8, {9600}, 100, 100}, 8900},
        {{1, {9600}, 100, 100}, uart ? 8906 : 2950},
        {{0, {9600}, 9, 100}, 8901},
        {{0, {9600}, 100, 65522}, 8901},
        {{0, {uart ? 115201 : 57600}, 100, 100, kPortDropLinesOnClose}, uart ? 18903 : 8903},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Open(c.setup));
        EXPECT_EQ(Async_StatusNumber(), c.status);
    }
    // The last case asks for the lines to be dropped on close, yet a port that failed to open must
    // not hang up on the caller.
    EXPECT_FALSE(peer.IsCutOff());
}

TEST_P(DriverTest, AFloodIsThrottledOnceAndNoByteIsLost) {
    const auto port = Open();
    port->SwFlowOn({.high = 75, .low = 25});
    // Each number is its own offset in the text (0 to 9, then 10, 12, 14), so a lost or doubled
    // byte shows where it happened.
    std::string flood;
    while (flood.size() < 4000) flood += std::to_string(flood.size());
    ASSERT_EQ(peer.Send(flood), flood.size());
    ASSERT_TRUE(peer.Hears("\x13"));
    // Exactly one XOFF, although the input stays above the mark while nobody reads.
    EXPECT_EQ(peer.Heard(), "\x13");

    port->SetOptions(kPortPartialReads);
    std::string received;
    // Partial reads take whatever has arrived, and the reading itself makes room for the next
    // bytes.
    ASSERT_TRUE(Eventually([&] { return (received += port->ReadBlock(100, {})).size() == flood.size(); }));
    EXPECT_EQ(received, flood);
    EXPECT_TRUE(Eventually([&] { return peer.Heard().back() == kXon; }));
}

TEST_P(DriverTest, ClosingSendsWhatWaitsAndTheNextProgramFindsTheRest) {
    // The port is a temporary and is closed at the end of this statement, while its text may still
    // be waiting.
    Open()->WriteString("last words");
    EXPECT_EQ(peer.Heard(), "last words");
    peer.Send("between");
    // This port opens and closes without reading, and must not swallow the bytes that are already
    // on the line.
    Open().reset();
    const auto next = Open();
    EXPECT_TRUE(next->Carrier());
    EXPECT_EQ(next->ReadStringTimed(7, {}, 500), "between");
}

TEST_P(DriverTest, TheCarrierEndsWithTheSocketAndOutputNeverSticks) {
    const auto port = Open();
    // With CTS obeyed, output could wait forever for a caller who is gone.
    port->HwFlowOn({.high = 75, .low = 25}, kFlowRts | kFlowCts);
    peer.HangUp();
    EXPECT_TRUE(Eventually([&] { return !port->Carrier(); }));
    EXPECT_TRUE(port->WriteAll(std::string(50000, 'x'), 500));
}

TEST_P(DriverTest, LoweringDtrEndsTheCallForGood) {
    const auto port = Open();
    port->SetDTR(false);
    // Raising DTR again must not bring the call back.
    port->SetDTR(true);
    EXPECT_TRUE(Eventually([&] { return !port->Carrier() && peer.IsCutOff(); }));
}

TEST_P(DriverTest, WhatThePortHeldUnreadGoesToTheProgramOnTheLineAndWhatItLeftComesBack) {
    const auto port = Open();
    port->HwFlowOn({.high = 75, .low = 25}, kFlowRts | kFlowCts);
    std::string flood;
    while (flood.size() < 300) flood += std::to_string(flood.size()) + ' ';
    ASSERT_EQ(peer.Send(flood), flood.size());
    // The input ring is now full and the rest of the 300 bytes waits further down, so the bytes to
    // hand over lie in more than one place.
    ASSERT_TRUE(Eventually([&] { return port->InCount() == kSetup.inputSize; }));
    ASSERT_EQ(port->ReadStringTimed(10, {}, 500), flood.substr(0, 10));

    // Reading one byte at a time, dd takes exactly 250 and leaves the others on the line. The
    // timeout turns missing bytes into a failure instead of a hang.
    PutScript("TAKE.BAT", "timeout 5 dd bs=1 count=250 of=TAKEN status=none");
    const SavedPortState state = port->SaveState();
    port->Suspend(false);
    const platform::ChildLine line = port->wire()->Lend();
    EXPECT_EQ(platform::RunChild({.program = "TAKE", .line = line}), 0);
    port->wire()->Reclaim();
    port->RestoreState(state);
    port->Resume(false);
    EXPECT_EQ(GetFile("TAKEN"), flood.substr(10, 250));
    // The full input had reason to hold the caller off; after the resume RTS must be up again or
    // nothing more would come.
    EXPECT_NE(port->wire()->ControlLines() & platform::mcr::kRts, 0);

    peer.Send("after");
    // 10 bytes were read by the port and 250 by the child, so the flood goes on at 260, ahead of
    // what the caller sends now.
    const std::string rest = flood.substr(260) + "after";
    port->SetOptions(kPortPartialReads);
    std::string received;
    // A surplus of bytes ends the loop too, and then fails the comparison.
    ASSERT_TRUE(Eventually([&] { return (received += port->ReadBlock(100, {})).size() >= rest.size(); }));
    EXPECT_EQ(received, rest);
}

TEST_F(SocketTest, TheUartKeepsItsSettingsInTheChip) {
    const auto port = UartPort::Open(kSetup, {.irq = 10});
    EXPECT_EQ(port->ChipType(), UartChip::Chip16550A);
    // IRQ 10 is the third line of the second interrupt controller, whose vectors start at 0x70.
    EXPECT_EQ(port->address().vector, 0x72);
    const SavedPortState before = port->SaveState();

    port->SetLine({2400, Parity::Space, 7, 2});
    port->SetLine({0, Parity::Even, 7, 2});
    port->SetLine({100, Parity::None, 8, 1});
    // The speed of 0 kept 2400 and changed the parity, and the refused speed of 100 left parity,
    // data bits and stop bits alone too.
    EXPECT_EQ(port->GetLine(true), (LineSettings{2400, Parity::Even, 7, 2}));
    port->RestoreState(before);
    EXPECT_EQ(port->GetLine(true), kSetup.line);
}

TEST_F(SocketTest, TheFossilPortReadsTheCapiBlockWithinItsBounds) {
    std::uint16_t offset = 40;
    const auto port = FossilPort::Open(kSetup, [&](const platform::FossilRequest& request) -> std::uint16_t {
        if (request.function == FossilFunction::CapiPresence) return platform::kCapiSignature;
        if (request.function != FossilFunction::CapiCallInfo) return platform::FossilCall(request);
        std::memcpy(request.target.data(), &offset, sizeof offset);
        // The record starts at 40 with its controller byte, so these three bytes fill the fields
        // from 41 on.
        std::memcpy(&request.target[41], "3\x07\x02", 3);
        return 0;
    });
    ASSERT_TRUE(port->CapiPresent());
    EXPECT_THAT(port->GetCapiInfo(), testing::Optional(testing::FieldsAre('3', 7, 2, "")));
    // The block has 186 bytes and the record 4, so 182 is the last offset that fits.
    offset = 183;
    EXPECT_FALSE(port->GetCapiInfo());
}

}  // namespace
}  // namespace vlm
