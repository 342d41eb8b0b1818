/*
 * Carries bytes and modem signals between one user, such as an emulated chip, and the device of a
 * port. Serve reads input, samples the lines, lets the user step and then writes for as long as
 * the device takes bytes; PrepareWait names the descriptors that should wake the pump. Lend passes
 * the device to a child process, during which Serve and Drain do nothing, and Reclaim takes it
 * back. Once the device has ended, output is no longer waited for.
 */
#include "platform/wire.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/line_relay.h"
#include "platform/uart_registers.h"

namespace vlm::platform {
namespace {

// Nothing wakes a program when a modem line changes.
constexpr Millis kLinePollInterval{20};
// How long a closing wire waits for a device that takes no more output.
constexpr int kStallMillis = 3000;

bool WouldBlock() { return errno == EAGAIN || errno == EINTR; }

bool HungUp(int fd) {
    pollfd watch{.fd = fd, .events = POLLRDHUP};
    return poll(&watch, 1, 0) > 0;
}

}  // namespace

std::shared_ptr<Wire> Wire::Open(int port) {
    // Weak, so that the users of a port share one wire, which goes with the last of them.
    static std::array<std::weak_ptr<Wire>, kComPortCount> wires;
    if (port < 0 || port >= kComPortCount) return nullptr;
    if (std::shared_ptr<Wire> open = wires[port].lock()) return open;

    const char* const name = std::getenv(("VLM_COM" + std::to_string(port + 1)).c_str());
    std::unique_ptr<WireDevice> device = name != nullptr ? WireDevice::Open(name) : nullptr;
    if (!device) return nullptr;
    auto wire = std::make_shared<Wire>(std::move(device));
    wires[port] = wire;
    return wire;
}

Wire::Wire(std::unique_ptr<WireDevice> device) : device_(std::move(device)) {
    const ModemSignals signals = device_->Signals();
    modemStatus_ = signals.lines;
    rings_ = signals.rings;
}

Wire::~Wire() { Drain(); }

void Wire::SetUser(WireUser* user) {
    if (user == nullptr) Drain();
    user_ = user;
    SampleLines();
}

void Wire::DiscardOutput() {
    output_.clear();
    device_->DiscardQueuedOutput();
}

std::size_t Wire::PendingOutput() const { return output_.size() + device_->QueuedOutput(); }

bool Wire::IsGone() const { return device_->IsSingleCall() && (modemStatus_ & msr::kCarrier) == 0; }

// Reading clears the changes: 0x88, a new carrier, is answered once and leaves 0x80.
std::uint8_t Wire::TakeModemStatus() { return std::exchange(modemStatus_, modemStatus_ & ~msr::kChanges); }

void Wire::SetControlLines(std::uint8_t lines) {
    const bool hangingUp = (lines & mcr::kDtr) == 0 && (ControlLines() & mcr::kDtr) != 0;
    if (hangingUp) {
        // What the call does not take now would reach the modem as commands.
        WriteOutput();
        output_.clear();
    }
    device_->SetControlLines(lines);
}

ChildLine Wire::Lend() {
    Serve();
    // Has to come before lent_ is set, since Drain does nothing afterwards.
    Drain();
    lent_ = true;
    ChildLine line{.input = device_->input(), .output = device_->output()};
    // Bytes already read from the device reach the child through the relay. If it does not start,
    // they stay here for later.
    if (!unread_.empty() && (relay_ = LineRelay::Start(device_->input(), unread_))) {
        unread_.clear();
        line.input = relay_->childInput();
        line.relay = relay_.get();
    }
    // A program that starts without a call, such as the mailer, makes and ends its own.
    const bool callIsUp = (modemStatus_ & msr::kCarrier) != 0;
    line.hasCarrier = [this, callIsUp] {
        return !callIsUp || ((device_->Signals().lines & msr::kCarrier) != 0 && !HungUp(device_->input()));
    };
    return line;
}

void Wire::Reclaim() {
    if (relay_) GiveBack(std::exchange(relay_, nullptr)->Stop());
    device_->Claim();
    lent_ = false;
    SampleLines();
}

void Wire::EndOrphans(std::string_view mark) {
    if (!device_->IsSingleCall() && EndOrphansOnLine(device_->input(), mark)) device_->Claim();
}

bool Wire::Serve() {
    if (user_ == nullptr || lent_) return false;
    // The lines are read after the bytes, so that a CONNECT never comes without its carrier.
    bool happened = ReadInput();
    happened |= SampleLines();
    user_->Step();
    while (WriteOutput()) {
        happened = true;
        user_->Step();
    }
    return happened;
}

Millis Wire::PrepareWait(std::vector<Watch>& watches) {
    if (user_ == nullptr || lent_) return Millis::max();
    // These bytes are in memory, where no descriptor would wake the pump for them.
    if (!unread_.empty() && user_->ReceiveRoom() > 0) return Millis{0};
    if (ended_) return Millis::max();
    // Without room the input is not watched, or waiting bytes would end each wait at once.
    if (user_->ReceiveRoom() > 0) watches.push_back({.fd = device_->input(), .read = true, .write = false});
    if (HasOutputToWrite()) watches.push_back({.fd = device_->output(), .read = false, .write = true});
    return kLinePollInterval;
}

bool Wire::ReadInput() {
    if (!unread_.empty()) {
        const std::size_t count = std::min(user_->ReceiveRoom(), unread_.size());
        if (count == 0) return false;
        const std::string bytes = unread_.substr(0, count);
        unread_.erase(0, count);
        user_->Received(bytes);
        return true;
    }
    if (ended_) return false;
    std::array<char, 4096> bytes;
    const std::size_t room = std::min(user_->ReceiveRoom(), bytes.size());
    // Reading into no room would answer 0 and look like the end, so only a hangup is looked for.
    if (room == 0) {
        ended_ = HungUp(device_->input());
        return ended_;
    }
    const ssize_t count = read(device_->input(), bytes.data(), room);
    if (count < 0 && WouldBlock()) return false;
    if (count > 0) {
        user_->Received({bytes.data(), static_cast<std::size_t>(count)});
    } else {
        ended_ = true;
    }
    return true;
}

bool Wire::WriteOutput() {
    const bool urgentSent = WriteFrom(urgent_);
    // WriteFrom stands before urgentSent, or the || would skip the output whenever something
    // urgent was sent.
    return (!held_ && WriteFrom(output_)) || urgentSent;
}

bool Wire::WriteFrom(std::string& bytes) {
    if (bytes.empty()) return false;
    const ssize_t count = write(device_->output(), bytes.data(), bytes.size());
    if (count >= 0) {
        bytes.erase(0, static_cast<std::size_t>(count));
        return count > 0;
    }
    if (WouldBlock() && !ended_) return false;
    // The bytes can no longer be delivered. Dropping them and answering true lets the loops in
    // Serve and Drain finish.
    ended_ = true;
    bytes.clear();
    return true;
}

bool Wire::SampleLines() {
    // A dead device shows CTS, so that no output waits for it.
    const ModemSignals now = ended_ ? ModemSignals{.lines = msr::kCts, .rings = rings_} : device_->Signals();
    const std::uint8_t changedLines = (now.lines ^ modemStatus_) & ~msr::kChanges;
    // The change bits lie four places below their lines: when 0x30 becomes 0xB0, the carrier's
    // 0x80 gives 0x08 and the status becomes 0xB8. The ring line is left out, since only its end
    // counts.
    std::uint8_t changes = (changedLines & ~msr::kRing) >> 4;
    // Counting finds even a ring that came and went between two samples.
    if (now.rings != rings_) changes |= msr::kRingEnded;
    rings_ = now.rings;
    modemStatus_ = now.lines | changes | (modemStatus_ & msr::kChanges);
    return changes != 0;
}

void Wire::Drain() {
    while (!lent_ && HasOutputToWrite()) {
        if (WriteOutput()) continue;
        pollfd watch{.fd = device_->output(), .events = POLLOUT};
        // The limit applies to each wait, so a slow device may need longer in all, provided it
        // keeps taking something.
        if (poll(&watch, 1, kStallMillis) <= 0 || (watch.revents & (POLLHUP | POLLERR)) != 0) return;
    }
}

}  // namespace vlm::platform
