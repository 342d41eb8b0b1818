// The serial wire behind a COM port: a device and its modem lines. VLM_COM1 to VLM_COM8 name it:
//  - a real serial device,
//  - a pty of softmodem, whose lines are in the side file, or
//  - the pty or socket of a caller who is already connected; "-" is standard input and output.
// A wire outlives the process. Opening and closing it neither flush it nor lower DTR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child.h"
#include "platform/clock.h"
#include "platform/wire_device.h"

namespace vlm::platform {

class LineRelay;

inline constexpr int kComPortCount = 8;

// What drives a wire. The pump calls it, so it must not wait.
class WireUser {
public:
    virtual ~WireUser() = default;
    // The wire reads no more than this; the rest waits in the device.
    virtual std::size_t ReceiveRoom() const = 0;
    virtual void Received(std::string_view bytes) = 0;
    // The time to act on what was received, on the modem lines and on room for output.
    virtual void Step() = 0;
};

class Wire final : public EventSource {
public:
    // 0 is COM1. Null when no device is named for it or the device cannot be opened. All who have the
    // same port open share one wire.
    static std::shared_ptr<Wire> Open(int port);

    explicit Wire(std::unique_ptr<WireDevice> device);
    ~Wire() override;

    // A wire moves bytes only while it has a user. Null takes the user off, after output has left.
    void SetUser(WireUser* user);

    // Output gathers here until the next pump. The room is advice: Send takes whatever it is given.
    std::size_t SendRoom() const { return output_.size() < kOutputBatch ? kOutputBatch - output_.size() : 0; }
    void Send(char byte) { output_.push_back(byte); }
    void Send(std::string_view bytes) { output_.append(bytes); }
    // Goes ahead of all output, even when that is held.
    void SendUrgent(char byte) { urgent_.push_back(byte); }
    void HoldOutput(bool held) { held_ = held; }
    void DiscardOutput();
    std::size_t PendingOutput() const;

    // The modem's lines as of the last pump, in the bits of namespace msr. Taking them clears the changes.
    std::uint8_t modemStatus() const { return modemStatus_; }
    std::uint8_t TakeModemStatus();

    // In the bits of namespace mcr.
    std::uint8_t ControlLines() const { return device_->ControlLines(); }
    void SetControlLines(std::uint8_t lines);

    WireDevice& device() { return *device_; }
    // True once a device of a single call has lost it: no other call can come on this wire.
    bool IsGone() const;

    // Bytes that were read from the device and that its user did not take, such as a driver's buffer when it is
    // suspended. They go ahead of all that the wire holds and of the device's own, to whoever has the line next:
    // the next user, or a child program.
    void GiveBack(std::string_view bytes) { unread_.insert(0, bytes); }

    // For a child program. The wire rests until Reclaim. When bytes were given back, the child reads them first,
    // then the device's, through a relay; Reclaim keeps what it left unread for the next user.
    ChildLine Lend();
    void Reclaim();
    // Ends what a killed program of this port, which carried `mark`, left on the device (EndOrphansOnLine), and
    // claims the device back from it. A wire of a single call has nothing to end.
    void EndOrphans(std::string_view mark);

    bool Serve() override;
    Millis PrepareWait(std::vector<Watch>& watches) override;

    static constexpr std::size_t kOutputBatch = 8192;

private:
    bool ReadInput();
    bool WriteOutput();
    bool WriteFrom(std::string& bytes);
    bool SampleLines();
    void Drain();
    bool HasOutputToWrite() const { return !urgent_.empty() || (!held_ && !output_.empty()); }

    std::unique_ptr<WireDevice> device_;
    WireUser* user_ = nullptr;
    std::string output_;
    std::string urgent_;
    std::string unread_;
    std::unique_ptr<LineRelay> relay_;  // while a child has the line and unread bytes
    bool held_ = false;
    bool lent_ = false;
    bool ended_ = false;  // the other end has closed the device
    std::uint8_t modemStatus_ = 0;
    std::uint32_t rings_ = 0;
};

}  // namespace vlm::platform
