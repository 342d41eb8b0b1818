/*
 * Opens a wire's device by name and hides behind one interface whether it is a serial line, a
 * softmodem pty or a caller who is already connected. Open gathers an input and an output
 * descriptor, Recognise probes them to choose the class, and Claim then makes the device raw and
 * non-blocking. SerialDevice edits its own copy of the terminal modes and writes that copy out
 * whole, SoftModemDevice works on a shared ModemLines, and ConnectedDevice makes up its lines from
 * whether the call still stands.
 */
#include "platform/wire_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/modem_lines.h"
#include "platform/uart_registers.h"

namespace vlm::platform {
namespace {

// Empty for whatever is not a terminal, such as a socket or a pipe, so callers also use it as the
// test for one.
std::optional<termios> TerminalModes(int fd) {
    termios modes{};
    return tcgetattr(fd, &modes) == 0 ? std::optional(modes) : std::nullopt;
}

// Also keeps the system from hanging up when the last program closes the device.
void MakeRaw(termios& modes) {
    cfmakeraw(&modes);
    // cfmakeraw clears IXON but leaves these two. CLOCAL makes the system ignore the loss of
    // carrier, and CRTSCTS stays off until ObeyFlowControl asks for it.
    modes.c_iflag &= ~(IXOFF | IXANY);
    modes.c_cflag = (modes.c_cflag | CLOCAL | CREAD) & ~(HUPCL | CRTSCTS);
}

// Takes the lowest free number from 3 up, so a duplicate never lands on a standard stream that
// happens to be closed. It shares its file status flags with the original, O_NONBLOCK among them.
Descriptor Duplicate(int fd) { return Descriptor(fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1)); }

struct SpeedCode {
    std::int32_t speed;
    speed_t code;
};
// Kept in ascending order: SetFormat takes the first of two equally near speeds, which is the
// slower one.
constexpr std::array<SpeedCode, 12> kSpeedCodes{{{110, B110},
                                                 {150, B150},
                                                 {300, B300},
                                                 {600, B600},
                                                 {1200, B1200},
                                                 {2400, B2400},
                                                 {4800, B4800},
                                                 {9600, B9600},
                                                 {19200, B19200},
                                                 {38400, B38400},
                                                 {57600, B57600},
                                                 {115200, B115200}}};

class SerialDevice final : public WireDevice {
public:
    // Starts from the modes found on the device, so the speed and format of a call in progress
    // survive the takeover. Nothing is written until Claim.
    SerialDevice(Descriptor input, Descriptor output, const termios& modes)
        : WireDevice(std::move(input), std::move(output)), modes_(modes) {
        MakeRaw(modes_);
    }

    // Writes the modes kept here instead of reading the device's as the base class does, so speed,
    // format and flow control come back after another program has changed them.
    void Claim() override {
        SetBlocking(false);
        Apply();
    }

    ModemSignals Signals() override {
        const int bits = ModemBits();
        const bool ringing = (bits & TIOCM_RI) != 0;
        // A ring counts when RI falls: samples of on, on, off add one. A ring that starts and ends
        // between two calls goes unseen.
        if (std::exchange(ringing_, ringing) && !ringing) ++rings_;
        const int lines = ((bits & TIOCM_CTS) != 0 ? msr::kCts : 0) | ((bits & TIOCM_DSR) != 0 ? msr::kDsr : 0) |
                          ((bits & TIOCM_CD) != 0 ? msr::kCarrier : 0) | (ringing ? msr::kRing : 0);
        return {.lines = static_cast<std::uint8_t>(lines), .rings = rings_};
    }

    std::uint8_t ControlLines() const override {
        const int bits = ModemBits();
        return ((bits & TIOCM_DTR) != 0 ? mcr::kDtr : 0) | ((bits & TIOCM_RTS) != 0 ? mcr::kRts : 0);
    }

    void SetControlLines(std::uint8_t lines) override {
        // Setting and clearing are separate requests, so the other modem bits stay untouched. With
        // kRts alone, RTS is raised and DTR is lowered.
        const int raised = ((lines & mcr::kDtr) != 0 ? TIOCM_DTR : 0) | ((lines & mcr::kRts) != 0 ? TIOCM_RTS : 0);
        const int lowered = (TIOCM_DTR | TIOCM_RTS) & ~raised;
        ioctl(input(), TIOCMBIS, &raised);
        ioctl(input(), TIOCMBIC, &lowered);
    }

    std::int32_t Speed() const override {
        // Looks at the kept modes, not at the device. A speed that is not in the table reads as
        // the default.
        const auto* const known = std::ranges::find(kSpeedCodes, cfgetospeed(&modes_), &SpeedCode::code);
        return known != kSpeedCodes.end() ? known->speed : kDefaultSpeed;
    }

    void SetFormat(std::int32_t speed, std::uint8_t format) override {
        const auto distance = [speed](const SpeedCode& known) { return std::abs(known.speed - speed); };
        // The nearest known speed wins: 28800 is 9600 away from both 19200 and 38400 and becomes
        // 19200.
        cfsetspeed(&modes_, std::ranges::min(kSpeedCodes, {}, distance).code);
        // The data bits field is the index: 0 gives 5 bits, 3 gives 8.
        constexpr std::array<tcflag_t, 4> kSizes{CS5, CS6, CS7, CS8};
        modes_.c_cflag = (modes_.c_cflag & ~CSIZE) | kSizes[format & lcr::kDataBitsMask];
        Switch(modes_.c_cflag, CSTOPB, (format & lcr::kTwoStopBits) != 0);
        Switch(modes_.c_cflag, PARENB, (format & lcr::kParityOn) != 0);
        // PARODD is the reverse of the even bit. Together with CMSPAR it selects mark parity when
        // set and space parity when clear.
        Switch(modes_.c_cflag, PARODD, (format & lcr::kParityEven) == 0);
        Switch(modes_.c_cflag, CMSPAR, (format & lcr::kParityStuck) != 0);
        Apply();
    }

    void ObeyFlowControl(bool cts, bool xoff) override {
        Switch(modes_.c_cflag, CRTSCTS, cts);
        Switch(modes_.c_iflag, IXON, xoff);
        Apply();
        // Only this pair makes the system forget an XOFF that it has received.
        tcflow(output(), TCOOFF);
        tcflow(output(), TCOON);
    }

    std::size_t QueuedOutput() const override {
        int count = 0;
        return ioctl(output(), TIOCOUTQ, &count) == 0 ? static_cast<std::size_t>(count) : 0;
    }

    // Drops only output that has not been sent; received bytes stay.
    void DiscardQueuedOutput() override { tcflush(output(), TCOFLUSH); }
    void SendBreak() override { tcsendbreak(output(), 0); }

private:
    static void Switch(tcflag_t& flags, tcflag_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

    int ModemBits() const {
        int bits = 0;
        // A device that fails to answer reads as all lines low, and so as one without carrier.
        return ioctl(input(), TIOCMGET, &bits) == 0 ? bits : 0;
    }

    void Apply() { tcsetattr(input(), TCSANOW, &modes_); }

    termios modes_;
    bool ringing_ = false;
    std::uint32_t rings_ = 0;
};

class SoftModemDevice final : public WireDevice {
public:
    SoftModemDevice(Descriptor input, Descriptor output, std::shared_ptr<ModemLines> lines)
        : WireDevice(std::move(input), std::move(output)), lines_(std::move(lines)) {}

    // A ring shows only in the count here; kRing is never set in the lines.
    ModemSignals Signals() override {
        const int lines =
            (lines_->cts ? msr::kCts : 0) | (lines_->dsr ? msr::kDsr : 0) | (lines_->dcd ? msr::kCarrier : 0);
        return {.lines = static_cast<std::uint8_t>(lines), .rings = lines_->rings};
    }

    std::uint8_t ControlLines() const override { return (lines_->dtr ? mcr::kDtr : 0) | (lines_->rts ? mcr::kRts : 0); }

    void SetControlLines(std::uint8_t lines) override {
        lines_->SetDtr((lines & mcr::kDtr) != 0);
        lines_->rts = (lines & mcr::kRts) != 0;
    }

    std::int32_t Speed() const override {
        const auto speed = static_cast<std::int32_t>(lines_->speed.load());
        // Zero means that no speed is known yet, and a value too large for the signed type turns
        // negative; both give the default.
        return speed > 0 ? speed : kDefaultSpeed;
    }

    void SetFormat(std::int32_t speed, std::uint8_t /*format*/) override {
        lines_->speed = static_cast<std::uint32_t>(speed);
    }

private:
    std::shared_ptr<ModemLines> lines_;
};

// A caller without a modem. There is one call, and lowering DTR ends it for good.
class ConnectedDevice final : public WireDevice {
public:
    // An inherited terminal goes back to its owner as it was.
    ConnectedDevice(Descriptor input, Descriptor output, bool inherited)
        : WireDevice(std::move(input), std::move(output)),
          ownersModes_(inherited ? TerminalModes(this->input()) : std::nullopt) {}

    ~ConnectedDevice() override {
        // The non-blocking flag is shared with the descriptor that was duplicated, so its owner
        // would otherwise be left with it. The modes to restore were read in the constructor,
        // before Claim made the terminal raw.
        SetBlocking(true);
        if (ownersModes_) tcsetattr(input(), TCSANOW, &*ownersModes_);
    }

    ModemSignals Signals() override {
        // CTS stays up after the hang-up; only DSR and carrier fall.
        return {.lines = static_cast<std::uint8_t>(connected_ ? msr::kCts | msr::kDsr | msr::kCarrier : msr::kCts)};
    }

    std::uint8_t ControlLines() const override { return controlLines_; }
    bool IsSingleCall() const override { return true; }

    void SetControlLines(std::uint8_t lines) override {
        controlLines_ = lines;
        if ((lines & mcr::kDtr) != 0) return;
        // Nothing sets this again, so raising DTR later does not bring the call back.
        connected_ = false;
        // Closes only the sending half: the peer gets what was written and then the end, and its
        // own bytes can still be read. On a pty the call fails and only the flag counts.
        shutdown(output(), SHUT_WR);
    }

private:
    std::optional<termios> ownersModes_;
    std::uint8_t controlLines_ = mcr::kDtr | mcr::kRts;
    bool connected_ = true;
};

// A socket cannot be opened by name, so "/dev/fd/N" means the descriptor itself.
Descriptor OpenNamed(const std::string& name) {
    constexpr std::string_view kDescriptorPrefix = "/dev/fd/";
    if (name.starts_with(kDescriptorPrefix)) return Duplicate(std::atoi(name.c_str() + kDescriptorPrefix.size()));
    // O_NONBLOCK keeps the open from waiting for carrier, and O_NOCTTY keeps the device from
    // becoming the controlling terminal.
    return Descriptor(open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

std::unique_ptr<WireDevice> Recognise(const std::string& name, Descriptor input, Descriptor output) {
    int bits = 0;
    const std::optional<termios> modes = TerminalModes(input.get());
    // Only the success of the request matters, not the bits. A pty is a terminal too but refuses
    // it, and so falls through to the other two forms. Standard input that is a real serial line
    // becomes a SerialDevice.
    if (modes && ioctl(input.get(), TIOCMGET, &bits) == 0) {
        return std::make_unique<SerialDevice>(std::move(input), std::move(output), *modes);
    }
    const bool inherited = name == "-";
    if (std::shared_ptr<ModemLines> lines = inherited ? nullptr : OpenModemLines(name)) {
        return std::make_unique<SoftModemDevice>(std::move(input), std::move(output), std::move(lines));
    }
    return std::make_unique<ConnectedDevice>(std::move(input), std::move(output), inherited);
}

}  // namespace

std::unique_ptr<WireDevice> WireDevice::Open(const std::string& name) {
    const bool standardStreams = name == "-";
    Descriptor input = standardStreams ? Duplicate(STDIN_FILENO) : OpenNamed(name);
    if (!input) return nullptr;
    // For a named device both descriptors refer to the same open file; standard input and output
    // may be two different ones.
    Descriptor output = Duplicate(standardStreams ? STDOUT_FILENO : input.get());
    if (!output) return nullptr;

    // A caller who is gone must show as a failed write.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<WireDevice> device = Recognise(name, std::move(input), std::move(output));
    // Must follow Recognise, which hands on the modes as they were found.
    device->Claim();
    return device;
}

WireDevice::WireDevice(Descriptor input, Descriptor output) : input_(std::move(input)), output_(std::move(output)) {}

void WireDevice::SetBlocking(bool blocking) {
    platform::SetBlocking(input(), blocking);
    platform::SetBlocking(output(), blocking);
}

void WireDevice::Claim() {
    SetBlocking(false);
    // Skipped for a socket, which has no modes. They are read afresh on each claim because no copy
    // is kept.
    if (std::optional<termios> modes = TerminalModes(input())) {
        MakeRaw(*modes);
        tcsetattr(input(), TCSANOW, &*modes);
    }
}

}  // namespace vlm::platform
