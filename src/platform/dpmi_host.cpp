/*
 * Keeps a table of 64 descriptors within the process and hands out selectors that encode a slot's
 * index as index * 8 + 7. Look-ups divide by 8, which drops the low three bits, so these do not
 * affect which slot is meant. The setters go through ChangeDescriptor, which refuses a slot that
 * is not allocated.
 */
#include "platform/dpmi_host.h"

#include <algorithm>
#include <array>

namespace vlm::platform {
namespace {

constexpr int kSelectorStep = 8;
// The low three bits of a selector: local table, privilege level 3.
constexpr int kLocalUserSelector = 7;
constexpr std::uint8_t kWritableUserData = 0xF2;

// An empty slot is a free one.
std::array<std::optional<SegmentDescriptor>, 64> descriptors;

template <typename Change>
DpmiError ChangeDescriptor(Selector selector, Change change) {
    const std::size_t index = selector / kSelectorStep;
    if (index >= descriptors.size()) return DpmiError::InvalidSelector;
    std::optional<SegmentDescriptor>& descriptor = descriptors[index];
    if (!descriptor) return DpmiError::InvalidSelector;
    change(*descriptor);
    return DpmiError::None;
}

}  // namespace

DpmiError Dpmi_RealInt(std::uint8_t /*number*/, RealModeCallRec& /*call*/) { return DpmiError::None; }

DpmiError Dpmi_AllocDescriptors(int count, Selector& first) {
    auto* const run = std::search_n(descriptors.begin(), descriptors.end(), count, std::nullopt);
    // search_n returns the beginning for a count below 1, so that case needs its own test. `first`
    // stays untouched on failure.
    if (count < 1 || run == descriptors.end()) return DpmiError::NoDescriptor;
    std::fill_n(run, count, SegmentDescriptor{.access = kWritableUserData});
    // With slots 0 and 1 taken, the first selector is 2 * 8 + 7 = 23.
    first = static_cast<Selector>((run - descriptors.begin()) * kSelectorStep + kLocalUserSelector);
    return DpmiError::None;
}

// Frees one slot only; a run from Dpmi_AllocDescriptors must be freed selector by selector.
DpmiError Dpmi_FreeDescriptor(Selector selector) {
    if (!Dpmi_GetDescriptor(selector)) return DpmiError::InvalidSelector;
    descriptors[selector / kSelectorStep].reset();
    return DpmiError::None;
}

std::optional<SegmentDescriptor> Dpmi_GetDescriptor(Selector selector) {
    const std::size_t index = selector / kSelectorStep;
    return index < descriptors.size() ? descriptors[index] : std::nullopt;
}

DpmiError Dpmi_SetBase(Selector selector, std::uint32_t base) {
    // 0x12345678 is stored as 0x5678, 0x34 and 0x12.
    return ChangeDescriptor(selector, [base](SegmentDescriptor& descriptor) {
        descriptor.baseLow = base & 0xFFFF;
        descriptor.baseMiddle = base >> 16 & 0xFF;
        descriptor.baseHigh = base >> 24;
    });
}

DpmiError Dpmi_SetLimit(Selector selector, std::uint32_t limit) {
    // Only 20 bits are stored, so larger limits are kept in pages: 0x1FFFFF becomes 0x1FF. The bit
    // that says so belongs to the rights and is set through Dpmi_SetRights.
    if (limit > kLargestByteLimit) {
        if ((limit & kPageMask) != kPageMask) return DpmiError::InvalidValue;
        limit /= kPageMask + 1;
    }
    return ChangeDescriptor(selector, [limit](SegmentDescriptor& descriptor) {
        descriptor.limitLow = limit & 0xFFFF;
        descriptor.limitHigh = limit >> 16 & 0xF;
    });
}

DpmiError Dpmi_SetRights(Selector selector, std::uint16_t rights) {
    return ChangeDescriptor(selector, [rights](SegmentDescriptor& descriptor) {
        // Bits 8 to 11 are dropped: 0xC0F2 gives access 0xF2 and modes 0xC.
        descriptor.access = rights & 0xFF;
        descriptor.modes = rights >> 12 & 0xF;
    });
}

}  // namespace vlm::platform
