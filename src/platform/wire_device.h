// What differs between the three forms of a wire.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/descriptor.h"

namespace vlm::platform {

struct ModemSignals {
    std::uint8_t lines = 0;   // in the bits of namespace msr, without the changes
    std::uint32_t rings = 0;  // counts the rings that have ended
};

class WireDevice {
public:
    // Opens and claims the device that `name` names, a host path or "-". Null when it cannot be opened.
    static std::unique_ptr<WireDevice> Open(const std::string& name);

    WireDevice(Descriptor input, Descriptor output);
    virtual ~WireDevice() = default;

    int input() const { return input_.get(); }
    int output() const { return output_.get(); }
    void SetBlocking(bool blocking);
    // Makes the device raw and non-blocking, whatever another program left behind.
    virtual void Claim();

    virtual ModemSignals Signals() = 0;
    // DTR and RTS, in the bits of namespace mcr.
    virtual std::uint8_t ControlLines() const = 0;
    virtual void SetControlLines(std::uint8_t lines) = 0;

    // The format is in the bits of namespace lcr.
    virtual std::int32_t Speed() const { return kDefaultSpeed; }
    virtual void SetFormat(std::int32_t /*speed*/, std::uint8_t /*format*/) {}
    // A real device has a queue of its own, which must obey the peer as the driver above it does.
    // An XOFF that came before is forgotten.
    virtual void ObeyFlowControl(bool /*cts*/, bool /*xoff*/) {}
    virtual std::size_t QueuedOutput() const { return 0; }
    virtual void DiscardQueuedOutput() {}
    virtual void SendBreak() {}
    // Whether the device is one call and no more: a caller without a modem, whose hang-up leaves nothing to answer.
    virtual bool IsSingleCall() const { return false; }

protected:
    static constexpr std::int32_t kDefaultSpeed = 38400;

private:
    Descriptor input_;
    Descriptor output_;
};

}  // namespace vlm::platform
