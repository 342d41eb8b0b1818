#pragma once

#include <memory>

#include "comm/port/async_port.h"

namespace vlm {

// The port of a line without hardware, such as the local console: output is discarded, input never
// comes, and nothing waits.
class NonePort : public AsyncPort {
public:
    // Null, with the status set, when the port cannot be opened.
    static std::unique_ptr<NonePort> Open(const PortSetup& setup);

    void SetLine(const LineSettings& line) override;
    LineSettings GetLine(bool /*fromHardware*/) override { return line_; }
    void SetModemControl(ModemControl lines) override { StoreModemControl(lines); }
    Byte GetLineStatus() override { return lineStatus_; }
    Byte GetModemStatus() override { return modemStatus_; }
    bool CharReady() override { return true; }
    char GetChar() override { return ReportNoChar(); }
    bool CanSend() override { return true; }
    void PutChar(char character) override;
    BufferCounts GetBufferCounts() override;
    void FlushBuffers(bool /*input*/, bool /*output*/) override {}
    void SetHwFlow(bool on, FlowMarks marks, FlowLines lines) override;
    FlowState HwFlowState() override { return hwFlow_ ? FlowState::Idle : FlowState::Off; }
    void SetSwFlow(bool on, FlowMarks marks, SwFlowMode mode) override;
    FlowState SwFlowState() override { return swFlow_ ? FlowState::Idle : FlowState::Off; }
    void Suspend(bool releaseInterrupt) override;
    void Resume(bool hookInterrupt) override;

protected:
    explicit NonePort(const PortSetup& setup) : AsyncPort(setup) {}

private:
    bool hwFlow_ = false;
    bool swFlow_ = false;
};

}  // namespace vlm
