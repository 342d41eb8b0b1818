// A real serial device, played by a pty that is given modem lines.
#include "platform/wire_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <optional>

#include "platform/uart_registers.h"

namespace {
// The lines of the played modem. While empty, every request goes to the system; a pty has no modem
// lines of its own.
std::optional<int> modemBits;
}

// Takes the place of the C library's.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list arguments;
    va_start(arguments, request);
    // Each request is taken to carry one pointer-sized argument, which is passed on as it came.
    int* const bits = va_arg(arguments, int*);
    va_end(arguments);
    if (modemBits && request == TIOCMGET) {
        *bits = *modemBits;
    } else if (modemBits && request == TIOCMBIS) {
        *modemBits |= *bits;
    } else if (modemBits && request == TIOCMBIC) {
        *modemBits &= ~*bits;
    } else {
        // Goes to the kernel directly, as a call to ioctl would come back here.
        return static_cast<int>(::syscall(SYS_ioctl, fd, request, bits));
    }
    return 0;
}

namespace vlm::platform {
namespace {

TEST(SerialDevice, TakesACallOverAndLeavesItUp) {
    const Descriptor modem(::posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_EQ(::unlockpt(modem.get()), 0);
    // Modes set on the master side are those of the terminal that the device opens. HUPCL and
    // 19200 are there so that the takeover can be seen to clear the one and keep the other.
    termios modes{};
    ASSERT_EQ(::tcgetattr(modem.get(), &modes), 0);
    modes.c_cflag |= HUPCL;
    ::cfsetspeed(&modes, B19200);
    ASSERT_EQ(::tcsetattr(modem.get(), TCSANOW, &modes), 0);
    // RI is up at first, so one call of Signals records the ring and the next, after RI has
    // fallen, counts it.
    modemBits = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_CD | TIOCM_RI;

    const auto device = WireDevice::Open(::ptsname(modem.get()));
    ASSERT_TRUE(device);
    EXPECT_EQ(device->ControlLines(), mcr::kDtr | mcr::kRts);
    EXPECT_EQ(device->Speed(), 19200);
    EXPECT_EQ(device->Signals().lines, msr::kCts | msr::kCarrier | msr::kRing);
    *modemBits &= ~TIOCM_RI;
    EXPECT_EQ(device->Signals().rings, 1U);

    device->SetFormat(57600, lcr::kDataBitsMask);
    device->ObeyFlowControl(true, false);
    ASSERT_EQ(::tcgetattr(device->input(), &modes), 0);
    EXPECT_EQ(::cfgetospeed(&modes), B57600);
    EXPECT_EQ(modes.c_cflag & (HUPCL | CLOCAL | CRTSCTS), CLOCAL | CRTSCTS);
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ISIG), 0U);

    device->SetControlLines(mcr::kRts);
    // Only DTR has gone through SetControlLines; RI was cleared above.
    EXPECT_EQ(modemBits, TIOCM_RTS | TIOCM_CTS | TIOCM_CD);
    // Sends later requests to the system again.
    modemBits.reset();
}

}  // namespace
}  // namespace vlm::platform
