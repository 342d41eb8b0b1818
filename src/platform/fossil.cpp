/*
 * Runs a FOSSIL port as a buffered channel on top of a shared wire. FossilCall picks the port and
 * creates or destroys its Channel; other functions go to the channel, which acts on the wire or on
 * its own input buffer. The wire works the other way through the WireUser overrides: it asks for
 * room, delivers bytes and calls Step. Flow control hangs on state that both directions share, so
 * code that shortens the input or changes the flow settings has to run Step afterwards.
 */
#include "platform/fossil.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/never_destroyed.h"
#include "platform/uart_registers.h"
#include "platform/wire.h"

namespace vlm::platform {
namespace {

constexpr std::size_t kInputSize = 4096;
// With 4096 bytes of input the peer is told to stop at 3072 and to go on below 1024. Between the
// marks nothing changes, which keeps the signals from flapping around one threshold.
constexpr std::size_t kHighMark = kInputSize * 3 / 4;
constexpr std::size_t kLowMark = kInputSize / 4;
constexpr std::uint8_t kInterfaceLevel = 5;
// The low five bits of a SetLine argument are the format; the upper three are the speed code.
constexpr std::uint8_t kFormatMask = (1 << kFossilSpeedShift) - 1;
constexpr char kXon = '\x11';
constexpr char kXoff = '\x13';

// One initialised port.
class Channel final : private WireUser {
public:
    Channel(std::shared_ptr<Wire> wire, std::uint8_t flow) : wire_(std::move(wire)) {
        // The wire must have its user and its control lines before SetFlowControl, which may
        // change RTS and ends in a Step.
        wire_->SetUser(this);
        wire_->SetControlLines(mcr::kDtr | mcr::kRts);
        SetFlowControl(flow);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel() override {
        // Unread input goes back to the wire instead of being lost with the channel. The peer is
        // then released while flow_ still tells how it was stopped, and output is let go last,
        // since no later Step of this channel could do it. DTR is left alone.
        wire_->GiveBack(input_);
        ThrottlePeer(false);
        wire_->SetUser(nullptr);
        wire_->HoldOutput(false);
    }

    // Functions that return inside the switch put their own result in AX; those that break hand
    // back the AX of the call.
    std::uint16_t Call(const FossilRequest& request) {
        switch (request.function) {
            case FossilFunction::SetLine:
                format_ = request.argument & kFormatMask;
                // For the argument 0xE3, the speed code is 0xE3 >> 5 = 7, which is 9600 in the
                // table, and the format is 3. Three bits cannot index past the eight speeds.
                wire_->device().SetFormat(kFossilSpeeds[request.argument >> kFossilSpeedShift], format_);
                return Status();
            case FossilFunction::Status:
                return Status();
            case FossilFunction::ReadBlock:
                return Read(request.target);
            case FossilFunction::WriteBlock:
                return Write(request.source);
            case FossilFunction::DriverInfo:
                return Describe(request.target);
            case FossilFunction::SetDtr:
                SetControlLine(mcr::kDtr, request.argument != 0);
                break;
            case FossilFunction::PurgeOutput:
                wire_->DiscardOutput();
                break;
            case FossilFunction::PurgeInput:
                // The wire is served before the clear, so that input it delivers at this moment is
                // purged too. Step then releases a peer that the full buffer had stopped.
                wire_->Serve();
                input_.clear();
                Step();
                break;
            case FossilFunction::FlowControl:
                SetFlowControl(request.argument);
                break;
            default:
                break;
        }
        return request.ax();
    }

private:
    std::size_t ReceiveRoom() const override { return kInputSize - input_.size(); }

    // XON and XOFF are taken out of the data only when the program asked to obey them; otherwise
    // they are ordinary bytes, as binary transfers need. When several arrive together the last one
    // counts, and it takes effect on the output at the next Step.
    void Received(std::string_view bytes) override {
        if (!Flows(kFossilObeyXoff)) {
            input_.append(bytes);
            return;
        }
        for (const char byte : bytes) {
            if (byte == kXon || byte == kXoff) {
                stopped_ = byte == kXoff;
            } else {
                input_.push_back(byte);
            }
        }
    }

    void Step() override {
        // Either reason alone holds the output: an XOFF from the peer, or CTS low while RTS/CTS is
        // in use.
        wire_->HoldOutput(stopped_ || (Flows(kFossilRtsCts) && (wire_->modemStatus() & msr::kCts) == 0));
        if (input_.size() >= kHighMark) ThrottlePeer(true);
        if (input_.size() < kLowMark) ThrottlePeer(false);
    }

    bool Flows(std::uint8_t kind) const { return (flow_ & kind) != 0; }

    void ThrottlePeer(bool on) {
        // Step asks for the same state again and again; only a change of state gets past this
        // line, so one XOFF is sent for each stop and one XON for each release.
        if (std::exchange(throttled_, on) == on) return;
        if (Flows(kFossilSendXoff)) wire_->SendUrgent(on ? kXoff : kXon);
        if (Flows(kFossilRtsCts)) SetControlLine(mcr::kRts, !on);
    }

    void SetControlLine(std::uint8_t line, bool on) {
        const std::uint8_t others = wire_->ControlLines() & ~line;
        wire_->SetControlLines(on ? others | line : others);
    }

    void SetFlowControl(std::uint8_t flow) {
        // The peer must be released by the method that stopped it, so this comes before flow_ is
        // replaced. If the input still stands at the high mark, the Step below stops the peer
        // again by the new method.
        ThrottlePeer(false);
        flow_ = flow;
        stopped_ = false;
        wire_->device().ObeyFlowControl(Flows(kFossilRtsCts), Flows(kFossilObeyXoff));
        Step();
    }

    std::uint16_t Status() {
        const std::size_t room = wire_->SendRoom();
        // Room for a whole batch counts as a transmitter that has run empty; any room at all is
        // enough for the holding register to be reported empty.
        const int line = (input_.empty() ? 0 : lsr::kDataReady) | (room > 0 ? lsr::kHoldingEmpty : 0) |
                         (room == Wire::kOutputBatch ? lsr::kTransmitterEmpty : 0);
        return static_cast<std::uint16_t>(line << 8 | wire_->TakeModemStatus());
    }

    std::uint16_t Read(std::span<char> target) {
        if (input_.empty()) return 0;
        // Copies at most what the target holds; the rest stays for the next call. Step follows the
        // erase because the input may have dropped below the low mark.
        const std::size_t count = input_.copy(target.data(), target.size());
        input_.erase(0, count);
        Step();
        return static_cast<std::uint16_t>(count);
    }

    std::uint16_t Write(std::span<const char> source) {
        // Takes only what the wire has room for and never waits. The caller learns from the count
        // how much it has to offer again.
        const std::size_t count = std::min(source.size(), wire_->SendRoom());
        wire_->Send({source.data(), count});
        return static_cast<std::uint16_t>(count);
    }

    std::uint16_t Describe(std::span<char> target) {
        const std::int32_t speed = std::min(wire_->device().Speed(), std::ranges::max(kFossilSpeeds));
        // Speeds above 38400 are reported as 38400, code 1. A speed missing from the table gives
        // the index 8, which the remainder turns into code 0, so the code fits its three bits.
        const auto code = (std::ranges::find(kFossilSpeeds, speed) - kFossilSpeeds.begin()) % kFossilSpeeds.size();
        // More than a batch may be pending; without the limit the subtraction for outputFree would
        // wrap around.
        const std::size_t waiting = std::min(wire_->PendingOutput(), Wire::kOutputBatch);
        const FossilDriverInfo info{.size = sizeof info,
                                    .interfaceLevel = kInterfaceLevel,
                                    .inputSize = kInputSize,
                                    .inputFree = static_cast<std::uint16_t>(ReceiveRoom()),
                                    .outputSize = Wire::kOutputBatch,
                                    .outputFree = static_cast<std::uint16_t>(Wire::kOutputBatch - waiting),
                                    .lineSettings = static_cast<std::uint8_t>(code << kFossilSpeedShift | format_)};
        // A short target gets the first bytes of the structure, and the answer is the number
        // copied.
        const std::size_t count = std::min(target.size(), sizeof info);
        std::memcpy(target.data(), &info, count);
        return static_cast<std::uint16_t>(count);
    }

    std::shared_ptr<Wire> wire_;
    std::string input_;
    // Kept only so that Describe can report it.
    std::uint8_t format_ = lcr::kDataBitsMask;
    std::uint8_t flow_ = 0;
    bool stopped_ = false;    // by the peer's XOFF
    bool throttled_ = false;  // we have told the peer to stop
};

struct Port {
    std::unique_ptr<Channel> channel;
    // Lives outside the channel, so a setting made while the port is closed reaches the next
    // Channel.
    std::uint8_t flow = 0;
};

std::array<Port, kComPortCount>& Ports() {
    static NeverDestroyed<std::array<Port, kComPortCount>> ports;
    return *ports;
}

}  // namespace

std::uint16_t FossilCall(const FossilRequest& request) {
    if (request.port < 0 || request.port >= kComPortCount) return request.ax();
    Port& port = Ports()[request.port];
    if (request.function == FossilFunction::Initialise) {
        std::shared_ptr<Wire> wire = Wire::Open(request.port);
        if (!wire) return request.ax();
        // A second Initialise keeps the existing channel along with its unread input.
        if (!port.channel) port.channel = std::make_unique<Channel>(std::move(wire), port.flow);
        return kFossilSignature;
    }
    if (request.function == FossilFunction::Deinitialise) port.channel.reset();
    if (request.function == FossilFunction::FlowControl) port.flow = request.argument;
    return port.channel ? port.channel->Call(request) : request.ax();
}

}  // namespace vlm::platform
