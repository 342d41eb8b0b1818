// A 16550A on a wire, for a driver that works through its registers.
//
// Interrupts come only from the pump, so the driver never has to mask them. The holding register is
// always empty; a wire that takes no more shows by withholding the transmit interrupt. Received bytes
// exist only during an interrupt, so a dummy read elsewhere loses none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/uart_registers.h"
#include "platform/wire.h"

namespace vlm::platform {

class Uart final : private WireUser {
public:
    // `receiveRoom` tells how many bytes the interrupt routine can store. The modem control and the
    // divisor start as the wire has them, so a call that was handed over stays up.
    Uart(std::shared_ptr<Wire> wire, std::function<std::size_t()> receiveRoom);
    Uart(const Uart&) = delete;
    Uart& operator=(const Uart&) = delete;
    ~Uart() override;

    std::uint8_t Read(UartRegister from);
    void Write(UartRegister to, std::uint8_t value);

    // The routine must serve the chip until no interrupt is pending.
    void SetInterruptHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    const std::function<void()>& interruptHandler() const { return handler_; }
    void MaskInterrupt(bool masked) { masked_ = masked; }

    Wire& wire() const { return *wire_; }

private:
    std::size_t ReceiveRoom() const override;
    void Received(std::string_view bytes) override { received_.append(bytes); }
    void Step() override;

    bool CanInterrupt() const { return handler_ && !masked_ && (modemControl_ & mcr::kOut2) != 0; }
    bool HasData() const { return taken_ < received_.size(); }
    bool DivisorLatched() const { return (lineControl_ & lcr::kDivisorLatch) != 0; }
    std::uint8_t PendingSource() const;
    std::uint8_t IdentifyInterrupt();
    void SetInterruptEnable(std::uint8_t value);
    void SetLineControl(std::uint8_t value);
    void SetDivisor(int divisor);
    void ApplyFormat();

    std::shared_ptr<Wire> wire_;
    std::function<std::size_t()> receiveRoom_;
    std::function<void()> handler_;
    bool masked_ = true;

    std::string received_;
    std::size_t taken_ = 0;
    bool transmitPending_ = false;
    bool fifoOn_ = false;
    bool formatChanged_ = false;
    std::uint16_t divisor_;
    std::uint8_t interruptEnable_ = 0;
    std::uint8_t lineControl_ = lcr::kDataBitsMask;
    std::uint8_t modemControl_;
    std::uint8_t scratch_ = 0;
};

}  // namespace vlm::platform
