#include "foundation/util/flags.h"

namespace vlm {
namespace {

constexpr int kMaskBits = 32;

}  // namespace

std::string Flags_ToText(std::uint32_t mask) {
    std::string text;
    for (int n = 1; n <= kMaskBits; ++n) text += Flags_TestBit(mask, n) ? 'X' : '-';
    return text;
}

std::uint32_t Flags_FromText(std::string_view text) {
    std::uint32_t mask = 0;
    int n = 1;
    for (const char c : text.substr(0, kMaskBits)) Flags_Change32(c == 'X', Flags_Bit(n++), mask);
    return mask;
}

}  // namespace vlm
