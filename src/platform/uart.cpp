/*
 * Plays a serial chip's registers on top of a wire. Most writes only change stored values, while
 * data, control lines and breaks go to the wire or its device at once. In the other direction the
 * wire hands over bytes through Received and then calls Step, which runs the driver's handler if a
 * source is pending; the handler finds its work through Read. Speed and format are gathered and
 * passed on together at the next Step.
 */
#include "platform/uart.h"

#include <algorithm>

namespace vlm::platform {

// The initializers use wire_, which is declared first, because the parameter has been moved from
// by then. At a speed of 38400 the divisor starts as 3.
Uart::Uart(std::shared_ptr<Wire> wire, std::function<std::size_t()> receiveRoom)
    : wire_(std::move(wire)),
      receiveRoom_(std::move(receiveRoom)),
      divisor_(static_cast<std::uint16_t>(kUartClock / wire_->device().Speed())),
      modemControl_(wire_->ControlLines()) {
    wire_->SetUser(this);
}

Uart::~Uart() {
    // Drains the output first, so that it leaves in the old format.
    wire_->SetUser(nullptr);
    ApplyFormat();
}

std::uint8_t Uart::Read(UartRegister from) {
    switch (from) {
        case UartRegister::Data:
            if (DivisorLatched()) return divisor_ & 0xFF;
            return HasData() ? static_cast<std::uint8_t>(received_[taken_++]) : 0;
        case UartRegister::InterruptEnable:
            return DivisorLatched() ? divisor_ >> 8 : interruptEnable_;
        case UartRegister::InterruptId:
            return IdentifyInterrupt();
        case UartRegister::LineControl:
            return lineControl_;
        case UartRegister::ModemControl:
            return modemControl_;
        case UartRegister::LineStatus:
            return lsr::kHoldingEmpty | (HasData() ? lsr::kDataReady : 0) |
                   (wire_->SendRoom() == Wire::kOutputBatch ? lsr::kTransmitterEmpty : 0);
        case UartRegister::ModemStatus:
            return wire_->TakeModemStatus();
        case UartRegister::Scratch:
            return scratch_;
    }
    return 0;
}

void Uart::Write(UartRegister to, std::uint8_t value) {
    switch (to) {
        case UartRegister::Data:
            if (DivisorLatched()) return SetDivisor((divisor_ & 0xFF00) | value);
            wire_->Send(static_cast<char>(value));
            transmitPending_ = true;
            return;
        case UartRegister::InterruptEnable:
            // After 0x0001, writing 0x0C to Data and 0 here gives 0x000C, a speed of 115200 / 12 =
            // 9600.
            if (DivisorLatched()) return SetDivisor((divisor_ & 0x00FF) | value << 8);
            return SetInterruptEnable(value);
        case UartRegister::FifoControl:
            fifoOn_ = (value & fcr::kEnable) != 0;
            return;
        case UartRegister::LineControl:
            return SetLineControl(value);
        case UartRegister::ModemControl:
            modemControl_ = value & ~mcr::kUnused;
            return wire_->SetControlLines(value & (mcr::kDtr | mcr::kRts));
        case UartRegister::Scratch:
            scratch_ = value;
            return;
        case UartRegister::LineStatus:
        case UartRegister::ModemStatus:
            return;
    }
}

std::size_t Uart::ReceiveRoom() const {
    // No room while the driver cannot be interrupted, or Step would discard bytes that nobody had
    // read.
    return CanInterrupt() && (interruptEnable_ & ier::kReceive) != 0 ? receiveRoom_() : 0;
}

void Uart::Step() {
    ApplyFormat();
    if (CanInterrupt() && PendingSource() != iir::kNonePending) handler_();
    received_.clear();
    taken_ = 0;
}

// The modem status ranks above the transmitter here, or a whole batch would go out against a low CTS.
std::uint8_t Uart::PendingSource() const {
    if ((interruptEnable_ & ier::kReceive) != 0 && HasData()) return iir::kReceive;
    if ((interruptEnable_ & ier::kModemStatus) != 0 && (wire_->modemStatus() & msr::kChanges) != 0) {
        return iir::kModemStatus;
    }
    if ((interruptEnable_ & ier::kTransmit) != 0 && transmitPending_ && wire_->SendRoom() > 0) return iir::kTransmit;
    return iir::kNonePending;
}

std::uint8_t Uart::IdentifyInterrupt() {
    const std::uint8_t source = PendingSource();
    // Asking acknowledges a transmit interrupt; the next byte sent, or enabling it anew, raises it
    // again.
    if (source == iir::kTransmit) transmitPending_ = false;
    return source | (fifoOn_ ? iir::kFifoOn : 0);
}

void Uart::SetInterruptEnable(std::uint8_t value) {
    // Only a change from off to on counts. It starts a driver that sends nothing before its first
    // interrupt.
    if ((value & ~interruptEnable_ & ier::kTransmit) != 0) transmitPending_ = true;
    interruptEnable_ = value & ~ier::kUnused;
}

void Uart::SetLineControl(std::uint8_t value) {
    if ((value & ~lineControl_ & lcr::kBreak) != 0) wire_->device().SendBreak();
    lineControl_ = value;
    formatChanged_ = true;
}

void Uart::SetDivisor(int divisor) {
    divisor_ = static_cast<std::uint16_t>(divisor);
    formatChanged_ = true;
}

// A driver passes through half-written divisors and formats, which must not reach the device.
void Uart::ApplyFormat() {
    if (!formatChanged_ || DivisorLatched()) return;
    formatChanged_ = false;
    // A divisor of 0 counts as 1. The break bit is left out, as SetLineControl acts on it itself.
    wire_->device().SetFormat(kUartClock / std::max<int>(divisor_, 1), lineControl_ & ~lcr::kBreak);
}

}  // namespace vlm::platform
