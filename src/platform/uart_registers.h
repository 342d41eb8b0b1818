// The registers of a 16550A and their bits. A FOSSIL reports its status in the same bits.
#pragma once

#include <cstdint>

namespace vlm::platform {

// With lcr::kDivisorLatch set, the first two are the low and the high byte of the divisor.
enum class UartRegister {
    Data,
    InterruptEnable,
    InterruptId,
    FifoControl = InterruptId,
    LineControl,
    ModemControl,
    LineStatus,
    ModemStatus,
    Scratch,
};

// The speed at a divisor of 1.
inline constexpr std::int32_t kUartClock = 115200;

namespace ier {
inline constexpr std::uint8_t kReceive = 0x01;
inline constexpr std::uint8_t kTransmit = 0x02;
inline constexpr std::uint8_t kLineStatus = 0x04;
inline constexpr std::uint8_t kModemStatus = 0x08;
inline constexpr std::uint8_t kUnused = 0xF0;
}  // namespace ier

namespace iir {
inline constexpr std::uint8_t kNonePending = 0x01;
inline constexpr std::uint8_t kSourceMask = 0x06;
inline constexpr std::uint8_t kModemStatus = 0x00;
inline constexpr std::uint8_t kTransmit = 0x02;
inline constexpr std::uint8_t kReceive = 0x04;
inline constexpr std::uint8_t kLineStatus = 0x06;
inline constexpr std::uint8_t kUnused = 0x30;
inline constexpr std::uint8_t kFifoFaulty = 0x80;
inline constexpr std::uint8_t kFifoOn = 0xC0;
}  // namespace iir

namespace fcr {
inline constexpr std::uint8_t kEnable = 0x01;
inline constexpr std::uint8_t kTrigger4 = 0x40;
inline constexpr std::uint8_t kTrigger8 = 0x80;
inline constexpr std::uint8_t kTrigger14 = 0xC0;
}  // namespace fcr

namespace lcr {
inline constexpr std::uint8_t kDataBitsMask = 0x03;  // 0 for five bits
inline constexpr std::uint8_t kTwoStopBits = 0x04;
inline constexpr std::uint8_t kParityOn = 0x08;
inline constexpr std::uint8_t kParityEven = 0x10;
inline constexpr std::uint8_t kParityStuck = 0x20;
inline constexpr std::uint8_t kParityMask = 0x38;
inline constexpr std::uint8_t kBreak = 0x40;
inline constexpr std::uint8_t kDivisorLatch = 0x80;
}  // namespace lcr

namespace mcr {
inline constexpr std::uint8_t kDtr = 0x01;
inline constexpr std::uint8_t kRts = 0x02;
inline constexpr std::uint8_t kOut2 = 0x08;  // connects the interrupt line
inline constexpr std::uint8_t kUnused = 0xE0;
}  // namespace mcr

namespace lsr {
inline constexpr std::uint8_t kDataReady = 0x01;
inline constexpr std::uint8_t kOverrun = 0x02;
inline constexpr std::uint8_t kParityError = 0x04;
inline constexpr std::uint8_t kFramingError = 0x08;
inline constexpr std::uint8_t kErrors = kOverrun | kParityError | kFramingError;
inline constexpr std::uint8_t kBreak = 0x10;
inline constexpr std::uint8_t kHoldingEmpty = 0x20;
inline constexpr std::uint8_t kTransmitterEmpty = 0x40;
}  // namespace lsr

namespace msr {
inline constexpr std::uint8_t kCtsChanged = 0x01;
inline constexpr std::uint8_t kDsrChanged = 0x02;
inline constexpr std::uint8_t kRingEnded = 0x04;
inline constexpr std::uint8_t kCarrierChanged = 0x08;
inline constexpr std::uint8_t kChanges = 0x0F;
inline constexpr std::uint8_t kCts = 0x10;
inline constexpr std::uint8_t kDsr = 0x20;
inline constexpr std::uint8_t kRing = 0x40;
inline constexpr std::uint8_t kCarrier = 0x80;
}  // namespace msr

}  // namespace vlm::platform
