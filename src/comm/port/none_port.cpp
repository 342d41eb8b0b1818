/*
 * Implements the port without hardware: settings are stored, each character is accepted and
 * dropped, and the buffers look empty.
 */
#include "comm/port/none_port.h"

namespace vlm {

std::unique_ptr<NonePort> NonePort::Open(const PortSetup& setup) {
    if (!SlotAvailable()) return nullptr;
    // The buffer sizes asked for are not passed on, since nothing is ever buffered here.
    return std::unique_ptr<NonePort>(new NonePort({.port = setup.port, .line = setup.line, .options = setup.options}));
}

void NonePort::SetLine(const LineSettings& line) {
    Async_SetStatus(PortStatus::Ok);
    StoreLine(line);
}

void NonePort::PutChar(char /*character*/) { Async_SetStatus(PortStatus::Ok); }

BufferCounts NonePort::GetBufferCounts() {
    // The room never shrinks, so a sender that waits for space goes on at once.
    constexpr std::size_t kAlwaysFree = 8192;
    return {.inputFree = kAlwaysFree, .outputFree = kAlwaysFree};
}

void NonePort::SetHwFlow(bool on, FlowMarks /*marks*/, FlowLines /*lines*/) {
    Async_SetStatus(PortStatus::Ok);
    hwFlow_ = on;
}

void NonePort::SetSwFlow(bool on, FlowMarks /*marks*/, SwFlowMode mode) {
    Async_SetStatus(PortStatus::Ok);
    // Mode 0 counts as off, even with `on` set.
    swFlow_ = on && mode != 0;
}

void NonePort::Suspend(bool /*releaseInterrupt*/) { Async_SetStatus(PortStatus::Ok); }

void NonePort::Resume(bool /*hookInterrupt*/) { Async_SetStatus(PortStatus::Ok); }

}  // namespace vlm
