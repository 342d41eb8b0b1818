// What a protected-mode host gives a program: a table of descriptors, and calls into real mode. No memory lies behind
// a selector here and no real-mode handler answers, so an interrupt leaves its registers as they were.
#pragma once

#include <cstdint>
#include <optional>

namespace vlm::platform {

using Selector = std::uint16_t;

enum class [[nodiscard]] DpmiError : std::uint16_t{
    None = 0,
    NoDescriptor = 0x8011,
    InvalidValue = 0x8021,
    InvalidSelector = 0x8022,
};

// In a rights word, whose low byte is the descriptor's access byte: the limit counts pages of 4096 bytes.
inline constexpr std::uint16_t kPageGranular = 0x8000;
inline constexpr std::uint32_t kLargestByteLimit = 0xFFFFF;
inline constexpr std::uint32_t kPageMask = 0xFFF;

// As the processor keeps it.
struct SegmentDescriptor {
    std::uint16_t limitLow = 0;
    std::uint16_t baseLow = 0;
    std::uint8_t baseMiddle = 0;
    std::uint8_t access = 0;
    std::uint8_t limitHigh : 4 = 0;
    std::uint8_t modes : 4 = 0;  // bits 12 to 15 of the rights word
    std::uint8_t baseHigh = 0;
};
static_assert(sizeof(SegmentDescriptor) == 8);

struct [[gnu::packed]] RealModeCallRec {
    std::uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    std::uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
static_assert(sizeof(RealModeCallRec) == 50);

DpmiError Dpmi_RealInt(std::uint8_t number, RealModeCallRec& call);

// Empty data segments; their selectors follow `first` in steps of 8.
DpmiError Dpmi_AllocDescriptors(int count, Selector& first);
DpmiError Dpmi_FreeDescriptor(Selector selector);
// Nothing for a selector that is not allocated.
std::optional<SegmentDescriptor> Dpmi_GetDescriptor(Selector selector);
DpmiError Dpmi_SetBase(Selector selector, std::uint32_t base);
// A limit of a megabyte or more must end a page.
DpmiError Dpmi_SetLimit(Selector selector, std::uint32_t limit);
DpmiError Dpmi_SetRights(Selector selector, std::uint16_t rights);

}  // namespace vlm::platform
