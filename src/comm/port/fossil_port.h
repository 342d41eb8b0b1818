#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "comm/port/async_port.h"
#include "platform/clock.h"
#include "platform/fossil.h"

namespace vlm {

// What an ISDN adapter knows of the call that is ringing.
struct CapiCallInfo {
    char eaz = 0;  // the last digit of the number that was called
    int service = 0;
    int addService = 0;
    std::string callerNumber;
};

// A port behind a FOSSIL driver. It has buffers of its own, and exchanges blocks with the driver
// whenever it is asked anything. Its output also flows on while the program waits.
class FossilPort final : public AsyncPort, private platform::EventSource {
public:
    using Driver = std::function<std::uint16_t(const platform::FossilRequest&)>;

    // Null, with the status set, when the port cannot be opened. A FOSSIL goes up to 38400 bps.
    static std::unique_ptr<FossilPort> Open(const PortSetup& setup, Driver driver = platform::FossilCall);
    ~FossilPort() override;

    bool CapiPresent();
    // The caller's number stays empty: adapters keep it outside the block that they hand over.
    std::optional<CapiCallInfo> GetCapiInfo();

    void SetLine(const LineSettings& line) override;
    LineSettings GetLine(bool fromHardware) override;
    void SetModemControl(ModemControl lines) override;
    Byte GetLineStatus() override;
    Byte GetModemStatus() override;

    bool CharReady() override;
    char GetChar() override;
    bool CanSend() override;
    void PutChar(char character) override;
    void StartSending() override { PushOutput(); }
    BufferCounts GetBufferCounts() override;
    void FlushBuffers(bool input, bool output) override;

    void SetHwFlow(bool on, FlowMarks marks, FlowLines lines) override;
    FlowState HwFlowState() override { return rtsCts_ ? FlowState::Idle : FlowState::Off; }
    void SetSwFlow(bool on, FlowMarks marks, SwFlowMode mode) override;
    FlowState SwFlowState() override { return swFlowMode_ != 0 ? FlowState::Idle : FlowState::Off; }

    void Suspend(bool releaseInterrupt) override;
    void Resume(bool hookInterrupt) override;

    platform::Wire* wire() const override { return wire_.get(); }

private:
    FossilPort(const PortSetup& setup, Driver driver);

    bool Serve() override;
    platform::Millis PrepareWait(std::vector<platform::Watch>&) override { return platform::Millis::max(); }

    std::uint16_t Call(platform::FossilFunction function, Byte argument = 0);
    platform::FossilDriverInfo DriverInfo();
    void ReadStatus();
    void SendFlowControl();
    void PushOutput();
    void PullInput();
    void Exchange();

    Driver driver_;
    std::shared_ptr<platform::Wire> wire_;  // stays open while the driver is suspended
    bool suspended_ = false;
    bool rtsCts_ = false;
    SwFlowMode swFlowMode_ = 0;
};

}  // namespace vlm
