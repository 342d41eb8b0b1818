/*
 * Translates line settings into the bits of a UART's line control register and back, and checks a
 * port's number and buffer sizes. Both directions use the same parity table, so a change to it
 * reaches both.
 */
#include "comm/port/line_format.h"

#include <algorithm>
#include <array>

#include "platform/uart_registers.h"
#include "platform/wire.h"

namespace vlm {
namespace {

namespace lcr = platform::lcr;

constexpr int kFewestDataBits = 5;

// By Parity.
constexpr std::array<Byte, 5> kParityBits{0, lcr::kParityOn, lcr::kParityOn | lcr::kParityEven,
                                          lcr::kParityOn | lcr::kParityStuck, lcr::kParityMask};

}  // namespace

Byte LineControlOf(const LineSettings& line) {
    const auto parity = static_cast<std::size_t>(line.parity);
    // The register counts data bits from five, so 8 data bits are stored as 3. A parity outside
    // the table adds no bits.
    return ((line.dataBits - kFewestDataBits) & lcr::kDataBitsMask) | (line.stopBits == 2 ? lcr::kTwoStopBits : 0) |
           (parity < kParityBits.size() ? kParityBits[parity] : 0);
}

LineSettings LineSettingsOf(std::int32_t speed, Byte lineControl) {
    // The position found in the table is the Parity value. A pattern that is not listed reads as
    // no parity.
    const auto* const parity = std::ranges::find(kParityBits, lineControl & lcr::kParityMask);
    return {.speed = speed,
            .parity = parity != kParityBits.end() ? static_cast<Parity>(parity - kParityBits.begin()) : Parity::None,
            .dataBits = (lineControl & lcr::kDataBitsMask) + kFewestDataBits,
            .stopBits = (lineControl & lcr::kTwoStopBits) != 0 ? 2 : 1};
}

bool CheckPortSetup(const PortSetup& setup) {
    if (setup.port < 0 || setup.port >= platform::kComPortCount) {
        Async_SetStatus(PortStatus::BadPort);
        return false;
    }
    // Both limits are included: 10 passes and 9 does not.
    const auto valid = [](std::size_t size) { return size >= 10 && size <= 65521; };
    Async_SetStatus(valid(setup.inputSize) && valid(setup.outputSize) ? PortStatus::Ok : PortStatus::OutOfRange);
    return Async_Ok();
}

}  // namespace vlm
