// The box's protected-mode services, on the host of platform/dpmi_host.h.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/dpmi_host.h"

namespace vlm {

struct IntRegs {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;

    bool operator==(const IntRegs&) const = default;
};

// A real-mode interrupt on the host's own stack. A failure of the host is not reported.
void Intr_RealIntr(std::uint8_t number, IntRegs& regs);

constexpr std::uint32_t Dpmi_LinearAddress(std::uint16_t segment, std::uint16_t offset) {
    return segment * 16U + offset;
}

// The word that Dpmi_SetRights takes; nothing for a selector that is not allocated.
[[nodiscard]] std::optional<std::uint16_t> Dpmi_GetRights(platform::Selector selector);
// Sets the limit together with the granularity that it needs. A limit that is refused changes nothing.
platform::DpmiError Dpmi_SetLimitGranular(platform::Selector selector, std::uint32_t limit);
// A selector for a real-mode address. A failure leaves no descriptor behind.
platform::DpmiError Dpmi_MakeSelector(platform::Selector& selector, std::uint16_t segment, std::uint16_t offset,
                                      std::uint32_t limit);

// Holds a selector for the BIOS ROM until the program ends; without one the program stops with a run-time error.
void Dpmi_InitUnit();

}  // namespace vlm
