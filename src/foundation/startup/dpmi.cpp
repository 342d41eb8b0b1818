#include "foundation/startup/dpmi.h"

#include <cstdlib>

#include "foundation/startup/crash_report.h"

namespace vlm {
namespace {

using platform::DpmiError;
using platform::Selector;

constexpr std::uint16_t kRomSegment = 0xF000;
constexpr std::uint32_t kRomLimit = 0xFFFF;

std::uint16_t LowWord(std::uint32_t value) { return value & 0xFFFF; }

}  // namespace

void Intr_RealIntr(std::uint8_t number, IntRegs& regs) {
    platform::RealModeCallRec call{.edi = regs.di,
                                   .esi = regs.si,
                                   .ebp = regs.bp,
                                   .ebx = regs.bx,
                                   .edx = regs.dx,
                                   .ecx = regs.cx,
                                   .eax = regs.ax,
                                   .flags = regs.flags,
                                   .es = regs.es,
                                   .ds = regs.ds};
    static_cast<void>(platform::Dpmi_RealInt(number, call));
    regs = {.ax = LowWord(call.eax),
            .bx = LowWord(call.ebx),
            .cx = LowWord(call.ecx),
            .dx = LowWord(call.edx),
            .bp = LowWord(call.ebp),
            .si = LowWord(call.esi),
            .di = LowWord(call.edi),
            .ds = call.ds,
            .es = call.es,
            .flags = call.flags};
}

std::optional<std::uint16_t> Dpmi_GetRights(Selector selector) {
    const auto descriptor = platform::Dpmi_GetDescriptor(selector);
    if (!descriptor) return std::nullopt;
    return static_cast<std::uint16_t>(descriptor->modes << 12 | descriptor->access);
}

DpmiError Dpmi_SetLimitGranular(Selector selector, std::uint32_t limit) {
    const auto oldRights = Dpmi_GetRights(selector);
    if (!oldRights) return DpmiError::InvalidSelector;
    const bool inPages = limit > platform::kLargestByteLimit;
    if (inPages && (limit & platform::kPageMask) != platform::kPageMask) return DpmiError::InvalidValue;
    const std::uint16_t rights = inPages ? *oldRights | platform::kPageGranular : *oldRights & ~platform::kPageGranular;

    // The old limit must never count in the new unit.
    DpmiError error = platform::Dpmi_SetLimit(selector, 0);
    if (error == DpmiError::None) error = platform::Dpmi_SetRights(selector, rights);
    return error == DpmiError::None ? platform::Dpmi_SetLimit(selector, limit) : error;
}

DpmiError Dpmi_MakeSelector(Selector& selector, std::uint16_t segment, std::uint16_t offset, std::uint32_t limit) {
    DpmiError error = platform::Dpmi_AllocDescriptors(1, selector);
    if (error != DpmiError::None) return error;
    error = platform::Dpmi_SetBase(selector, Dpmi_LinearAddress(segment, offset));
    if (error == DpmiError::None) error = Dpmi_SetLimitGranular(selector, limit);
    if (error != DpmiError::None) static_cast<void>(platform::Dpmi_FreeDescriptor(selector));
    return error;
}

void Dpmi_InitUnit() {
    static Selector rom = 0;
    if (Dpmi_MakeSelector(rom, kRomSegment, 0, kRomLimit) != DpmiError::None) {
        Init_RuntimeErrorExit(RuntimeError::OutOfMemory);
    }
    std::atexit([] { static_cast<void>(platform::Dpmi_FreeDescriptor(rom)); });
}

}  // namespace vlm
