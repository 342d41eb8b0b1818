// Both drivers on a serial device. A pty stands in for it, and the test plays the modem lines that a pty lacks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>

#include <cstdarg>
#include <optional>

#include "comm/port/fossil_port.h"
#include "platform/softmodem_fixture.h"
#include "comm/port/uart_port.h"
#include "platform/wire.h"

namespace {

// While this has a value, the ioctl below reads and changes it in place of real modem lines.
// Without one, each request goes to the kernel.
std::optional<int> playedLines;

}  // namespace

// Takes the place of the C library's function in this test program.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list arguments;
    va_start(arguments, request);
    int* const bits = va_arg(arguments, int*);
    va_end(arguments);
    if (!playedLines || (request != TIOCMGET && request != TIOCMBIS && request != TIOCMBIC)) {
        // The raw system call is needed here, because a call of ioctl would come back to this
        // function.
        return static_cast<int>(syscall(SYS_ioctl, fd, request, bits));
    }
    if (request == TIOCMGET) *bits = *playedLines;
    if (request == TIOCMBIS) *playedLines |= *bits;
    if (request == TIOCMBIC) *playedLines &= ~*bits;
    return 0;
}

namespace vlm {
namespace {

constexpr FlowMarks kMarks{.high = 75, .low = 25};

// Runs each test on both drivers. The test holds the master side of the pty, and the port opens
// the other side by the name in VLM_COM1.
class SerialDeviceTest : public platform::MachineTest, public testing::WithParamInterface<PortKind> {
protected:
    SerialDeviceTest() {
        UseRealClock();
        // The lines have to be in place before the port is opened, since a pty cannot answer a
        // request for them.
        playedLines = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
        EXPECT_EQ(unlockpt(modem.get()), 0);
        setenv("VLM_COM1", ptsname(modem.get()), 1);
        const PortSetup setup{.line = {.speed = 9600, .stopBits = 2},
                              .inputSize = 100,
                              .outputSize = 100,
                              .options = kPortRaiseLinesOnOpen | kPortPartialReads};
        if (GetParam() == PortKind::Uart) {
            port = UartPort::Open(setup);
        } else {
            port = FossilPort::Open(setup);
        }
    }
    ~SerialDeviceTest() override {
        // The port closes while the lines are still played, so that a request it makes on closing
        // does not end up at the pty.
        port.reset();
        playedLines.reset();
        unsetenv("VLM_COM1");
    }

    void Play(int line, bool on) {
        playedLines = on ? *playedLines | line : *playedLines & ~line;
        // Serving the wire gives it a chance to see the new lines before the test goes on.
        port->wire()->Serve();
    }
    static bool IsUp(int line) { return (*playedLines & line) != 0; }
    void Send(std::string_view bytes) { ASSERT_EQ(write(modem.get(), bytes.data(), bytes.size()), std::ssize(bytes)); }

    // All that has arrived so far.
    const std::string& Heard() {
        port->wire()->Serve();
        // The master side does not block, so the loop ends as soon as nothing is waiting.
        for (char byte = 0; read(modem.get(), &byte, 1) == 1;) heard += byte;
        return heard;
    }
    // Compares with all that was heard since the test began, so a stray extra byte makes it fail.
    bool Hears(std::string_view text) {
        return Eventually([&] { return Heard() == text; });
    }

    platform::Descriptor modem{posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)};
    std::unique_ptr<AsyncPort> port;
    std::string heard;
};

INSTANTIATE_TEST_SUITE_P(Kinds, SerialDeviceTest, testing::Values(PortKind::Uart, PortKind::Fossil),
                         [](const auto& test) { return test.param == PortKind::Uart ? "Uart" : "Fossil"; });

TEST_P(SerialDeviceTest, TheDeviceIsRawAndHasThePortsSettings) {
    port->HwFlowOn(kMarks, kFlowRts | kFlowCts);
    // These are bytes that a terminal in its usual mode would translate, act on or swallow. The
    // explicit length keeps the NUL at the end.
    const std::string bytes("\r\n\x03\x11\x13\x7F\xFF\0", 8);
    port->WriteString(bytes);
    EXPECT_TRUE(Hears(bytes));
    Send(bytes);
    EXPECT_EQ(port->ReadStringTimed(bytes.size(), {}, 1000), bytes);

    termios modes{};
    // On a pty, asking the master side gives the settings of the device side. HUPCL is in the mask
    // to show that it is off.
    ASSERT_EQ(tcgetattr(modem.get(), &modes), 0);
    EXPECT_EQ(cfgetospeed(&modes), speed_t{B9600});
    EXPECT_EQ(modes.c_cflag & (CLOCAL | HUPCL | CRTSCTS | CSTOPB), tcflag_t{CLOCAL | CRTSCTS | CSTOPB});
}

TEST_P(SerialDeviceTest, RingCarrierAndDtrAreTheModemLines) {
    Play(TIOCM_RI, true);
    // A ring counts when the line falls again, and is reported once.
    EXPECT_FALSE(port->RingEdge());
    Play(TIOCM_RI, false);
    EXPECT_TRUE(port->RingEdge());
    EXPECT_FALSE(port->RingEdge());

    // The round ends with DTR up, which the check after closing relies on: closing must not drop
    // the line.
    for (const bool on : {true, false, true}) {
        Play(TIOCM_CD, on);
        EXPECT_EQ(port->Carrier(), on);
        port->SetDTR(on);
        EXPECT_EQ(IsUp(TIOCM_DTR), on);
    }
    port.reset();
    EXPECT_TRUE(IsUp(TIOCM_DTR));
}

TEST_P(SerialDeviceTest, CtsHoldsOutputAndRtsHoldsInput) {
    port->HwFlowOn(kMarks, kFlowRts | kFlowCts);
    Play(TIOCM_CTS, false);
    port->WriteString("held");
    // Far more than the input buffer of 100 holds, so RTS has to fall, yet little enough for the
    // pty to take in one write, as Send demands.
    const std::string flood(3500, 'x');
    Send(flood);
    EXPECT_TRUE(Eventually([] { return !IsUp(TIOCM_RTS); }));
    EXPECT_EQ(Heard(), "");

    Play(TIOCM_CTS, true);
    EXPECT_TRUE(Hears("held"));
    std::string received;
    // Each read takes at most 100 bytes, and reading is what makes room for the rest of the flood.
    EXPECT_TRUE(Eventually([&] { return (received += port->ReadBlock(100, {})) == flood; }));
    EXPECT_TRUE(IsUp(TIOCM_RTS));
}

TEST_P(SerialDeviceTest, OnlyTheUartObeysDsrAndInvertedLines) {
    port->HwFlowOn(kMarks, kFlowDtr | kFlowDsr | kFlowInvertDsr);
    if (GetParam() == PortKind::Fossil) {
        EXPECT_EQ(Async_Status(), PortStatus::BadArgument);
        return;
    }
    // DSR is up from the start and its sense is inverted, so output is held until the line falls.
    port->WriteString("held");
    // 90 bytes pass the high mark of 75 in a buffer of 100. The flush below brings the count under
    // the low mark, and DTR rises.
    Send(std::string(90, 'x'));
    EXPECT_TRUE(Eventually([] { return !IsUp(TIOCM_DTR); }));
    EXPECT_EQ(port->HwFlowState(), FlowState::BothHeld);
    Play(TIOCM_DSR, false);
    EXPECT_TRUE(Hears("held"));
    port->FlushInput();
    EXPECT_TRUE(IsUp(TIOCM_DTR));
}

TEST_P(SerialDeviceTest, SettingFlowControlAgainForgetsAnXoff) {
    port->SwFlowOn(kMarks);
    // \x13 is XOFF. The full stop behind it shows, once it is read, that the XOFF has been dealt
    // with and was kept out of the input.
    Send("\x13.");
    ASSERT_EQ(port->WaitChar(1000), '.');
    port->WriteString("ATZ");
    EXPECT_EQ(Heard(), "");
    port->SwFlowOn(kMarks);
    EXPECT_TRUE(Hears("ATZ"));
}

}  // namespace
}  // namespace vlm
