/*
 * Runs a port through the calls of a FOSSIL driver, which has buffers of its own behind the two
 * rings of the port. Bytes move between rings and driver only when a method asks for it:
 * PushOutput and PullInput do the copying, and the methods that test, count or put characters call
 * them on the way. The driver must be initialised before any other call and is given back on
 * closing. Between Suspend and Resume the rings stand still.
 */
#include "comm/port/fossil_port.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "comm/port/line_format.h"
#include "platform/uart_registers.h"
#include "platform/wire.h"

namespace vlm {
namespace {

using platform::FossilFunction;
using platform::kFossilSpeeds;
using platform::kFossilSpeedShift;
namespace lsr = platform::lsr;

// The other bits of the driver's line status are cleared, so that they cannot pass for line
// errors.
constexpr Byte kReportedLineBits = lsr::kDataReady | lsr::kOverrun | lsr::kHoldingEmpty | lsr::kTransmitterEmpty;

struct CapiBlock {
    LeU16 serviceOffset;  // of a CapiService, from the start of the block
    std::array<Byte, 184> rest;
};

struct CapiService {
    Byte controller;
    char eaz;
    Byte service;
    Byte addService;
};

}  // namespace

// The driver is initialised before the port is built, because the constructor already asks it for
// the speed. If SetLine then fails, the port is destroyed on return, and its destructor gives the
// driver back.
std::unique_ptr<FossilPort> FossilPort::Open(const PortSetup& setup, Driver driver) {
    if (!CheckPortSetup(setup) || !SlotAvailable()) return nullptr;
    if (driver({.function = FossilFunction::Initialise, .port = setup.port}) != platform::kFossilSignature) {
        Async_SetStatus(PortStatus::NoFossil);
        return nullptr;
    }
    std::unique_ptr<FossilPort> port(new FossilPort(setup, std::move(driver)));
    port->SetLine(setup.line);
    return Async_Ok() ? std::move(port) : nullptr;
}

FossilPort::FossilPort(const PortSetup& setup, Driver driver)
    : AsyncPort(setup), driver_(std::move(driver)), wire_(platform::Wire::Open(setup.port)) {
    // Gives line_ the driver's present speed, which SetLine keeps when it is asked for a speed of
    // 0.
    GetLine(true);
}

// Waiting output must reach the driver before Deinitialise.
FossilPort::~FossilPort() {
    if (wire_) FinishOutput();
    PushOutput();
    Call(FossilFunction::Deinitialise);
}

std::uint16_t FossilPort::Call(FossilFunction function, Byte argument) {
    return driver_({.function = function, .port = portNumber(), .argument = argument});
}

platform::FossilDriverInfo FossilPort::DriverInfo() {
    platform::FossilDriverInfo info;
    // Fields that the driver leaves unfilled read as all ones. Free and total output are then
    // equal, and GetBufferCounts adds nothing.
    std::memset(&info, 0xFF, sizeof info);
    driver_({.function = FossilFunction::DriverInfo, .port = portNumber(), .target = BytesOf(info)});
    return info;
}

bool FossilPort::CapiPresent() { return Call(FossilFunction::CapiPresence) == platform::kCapiSignature; }

std::optional<CapiCallInfo> FossilPort::GetCapiInfo() {
    CapiBlock block{};
    if (driver_({.function = FossilFunction::CapiCallInfo, .port = portNumber(), .target = BytesOf(block)}) != 0) {
        return std::nullopt;
    }
    CapiService call{};
    // The offset comes from the driver. At most it may be 186 - 4 = 182, or the copy would run
    // past the block.
    if (block.serviceOffset > sizeof block - sizeof call) return std::nullopt;
    std::ranges::copy(BytesOf(block).subspan(block.serviceOffset, sizeof call), BytesOf(call).begin());
    return CapiCallInfo{.eaz = call.eaz, .service = call.service, .addService = call.addService};
}

void FossilPort::SetLine(const LineSettings& line) {
    // The place of the speed in the table is also its code in the upper bits of the settings byte.
    const auto* const speed = std::ranges::find(kFossilSpeeds, line.speed != 0 ? line.speed : line_.speed);
    if (speed == kFossilSpeeds.end()) return Async_SetStatus(PortStatus::BadSpeed);
    if (line.parity > Parity::Even) return Async_SetStatus(PortStatus::BadParity);

    const auto settings = static_cast<Byte>((speed - kFossilSpeeds.begin()) << kFossilSpeedShift | LineControlOf(line));
    // The call answers with the port's status; getting the argument back unchanged is taken to
    // mean that nobody handled it.
    if (Call(FossilFunction::SetLine, settings) == settings) return Async_SetStatus(PortStatus::BadPort);
    Async_SetStatus(PortStatus::Ok);
    StoreLine(line);
}

LineSettings FossilPort::GetLine(bool fromHardware) {
    // Only the speed is taken from the driver. Parity, data bits and stop bits become None, 8 and
    // 1.
    if (fromHardware) line_ = {.speed = kFossilSpeeds[DriverInfo().lineSettings >> kFossilSpeedShift]};
    return line_;
}

void FossilPort::SetModemControl(ModemControl lines) {
    // The driver is told of DTR alone; RTS is merely recorded.
    Call(FossilFunction::SetDtr, lines.dtr ? 1 : 0);
    StoreModemControl(lines);
}

void FossilPort::ReadStatus() {
    const std::uint16_t status = Call(FossilFunction::Status);
    // The line status is the high byte and the modem status the low one: 0x6188 gives 0x61 and
    // 0x88.
    lineStatus_ = (status >> 8) & kReportedLineBits;
    modemStatus_ = static_cast<Byte>(status);
}

Byte FossilPort::GetLineStatus() {
    ReadStatus();
    return lineStatus_;
}

Byte FossilPort::GetModemStatus() {
    ReadStatus();
    return modemStatus_;
}

// Oldest() ends where the ring wraps, so 60 bytes from index 80 of 100 go as 20 and then 40. A
// driver that takes less than it was offered is full, and the rest stays queued for a later call
// instead of being waited for.
void FossilPort::PushOutput() {
    while (!suspended_ && !output_.empty()) {
        const std::string_view piece = output_.Oldest();
        const std::size_t taken =
            driver_({.function = FossilFunction::WriteBlock, .port = portNumber(), .source = piece});
        output_.Drop(std::min(taken, piece.size()));
        if (taken < piece.size()) return;
    }
}

// True when the driver took something, since pushing can only add room.
bool FossilPort::Serve() {
    const std::size_t room = output_.room();
    PushOutput();
    return output_.room() != room;
}

// The mirror of PushOutput: a block that comes back short means that the driver has no more for
// now.
void FossilPort::PullInput() {
    while (!suspended_ && !input_.full()) {
        const std::span<char> room = input_.Vacant();
        const std::size_t given =
            driver_({.function = FossilFunction::ReadBlock, .port = portNumber(), .target = room});
        input_.Commit(std::min(given, room.size()));
        if (given < room.size()) return;
    }
}

void FossilPort::Exchange() {
    PushOutput();
    PullInput();
}

bool FossilPort::CharReady() {
    // Asking the driver only when the ring is empty spares a call for each character. Output is
    // pushed every time, so a program that only reads still sends.
    if (input_.empty()) PullInput();
    PushOutput();
    return !input_.empty();
}

char FossilPort::GetChar() {
    Async_SetStatus(PortStatus::Ok);
    return CharReady() ? input_.Pop() : ReportNoChar();
}

bool FossilPort::CanSend() {
    Exchange();
    return !output_.full();
}

void FossilPort::PutChar(char character) {
    Async_SetStatus(PortStatus::Ok);
    // The ring is tested before the exchange. CanSend() exchanges first, so its true means that
    // there is room here.
    if (output_.full()) return ReportWarning(PortStatus::BufferFull);
    output_.Push(character);
    Exchange();
}

BufferCounts FossilPort::GetBufferCounts() {
    Exchange();
    BufferCounts counts = AsyncPort::GetBufferCounts();
    const platform::FossilDriverInfo info = DriverInfo();
    // What the driver still holds counts as unsent: 20 bytes in the ring and 1000 free of 1024
    // make 44. The free room stays that of the ring.
    if (info.outputFree < info.outputSize) counts.outputUsed += info.outputSize - info.outputFree;
    return counts;
}

void FossilPort::FlushBuffers(bool input, bool output) {
    Exchange();
    if (output) {
        output_.Clear();
        Call(FossilFunction::PurgeOutput);
    }
    if (input) {
        // Both places have to be emptied, or the next pull would bring old bytes back from the
        // driver.
        input_.Clear();
        Call(FossilFunction::PurgeInput);
    }
}

void FossilPort::SetHwFlow(bool on, FlowMarks /*marks*/, FlowLines lines) {
    constexpr FlowLines kNeeded = kFlowRts | kFlowCts;
    // The driver has one switch for RTS and CTS together, so neither can be had alone.
    if (on && (lines & kNeeded) != kNeeded) return Async_SetStatus(PortStatus::BadArgument);
    rtsCts_ = on;
    SendFlowControl();
}

void FossilPort::SetSwFlow(bool on, FlowMarks /*marks*/, SwFlowMode mode) {
    swFlowMode_ = on ? mode : 0;
    SendFlowControl();
}

// One call sets both kinds of flow control, so each change sends the other kind along as it
// stands.
void FossilPort::SendFlowControl() {
    Async_SetStatus(PortStatus::Ok);
    Call(FossilFunction::FlowControl, ((swFlowMode_ & kObeyXonXoff) != 0 ? platform::kFossilObeyXoff : 0) |
                                          ((swFlowMode_ & kSendXonXoff) != 0 ? platform::kFossilSendXoff : 0) |
                                          (rtsCts_ ? platform::kFossilRtsCts : 0));
}

void FossilPort::Suspend(bool /*releaseInterrupt*/) {
    PushOutput();
    // The driver gives back what it holds, and the port's older bytes go ahead of those.
    Call(FossilFunction::Deinitialise);
    GiveBackInput();
    // Comes last, because PushOutput does nothing once it is set.
    suspended_ = true;
}

void FossilPort::Resume(bool /*hookInterrupt*/) {
    if (Call(FossilFunction::Initialise) != platform::kFossilSignature) return Async_SetStatus(PortStatus::NoFossil);
    // Cleared only when the driver has answered; after a failure the rings go on standing still.
    suspended_ = false;
    // The other program may have changed the speed or the format.
    SetLine(line_);
}

}  // namespace vlm
