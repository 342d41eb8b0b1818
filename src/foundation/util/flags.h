// Bit sets. Bits are numbered from 1, the lowest first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

// The mask of bit `n`. The numbers wrap around: 0 is bit 32, 33 is bit 1.
[[nodiscard]] constexpr std::uint32_t Flags_Bit(int n) { return 1U << ((static_cast<unsigned>(n) - 1) & 31); }

[[nodiscard]] constexpr bool Flags_TestBit(std::uint32_t mask, int n) { return (mask & Flags_Bit(n)) != 0; }

[[nodiscard]] constexpr int Flags_BytesFor(int bits) { return bits <= 0 ? 0 : (bits - 1) / 8 + 1; }

constexpr void Flags_Change8(bool on, std::uint8_t bits, std::uint8_t& byte) {
    byte = static_cast<std::uint8_t>(on ? byte | bits : byte & ~bits);
}

// `mask` is an integer or a stored one.
template <typename Mask>
constexpr void Flags_Change32(bool on, std::uint32_t bits, Mask& mask) {
    const auto old = static_cast<std::uint32_t>(mask);
    mask = on ? old | bits : old & ~bits;
}

// `n` is 1 to 8.
constexpr void Flags_SetBit(int n, std::uint8_t& byte) { Flags_Change8(true, std::uint8_t(Flags_Bit(n)), byte); }
constexpr void Flags_ClearBit(int n, std::uint8_t& byte) { Flags_Change8(false, std::uint8_t(Flags_Bit(n)), byte); }

// Whether the masks share a bit. The common bits are read as a signed number, so a shared bit 32 gives false.
[[nodiscard]] constexpr bool Flags_Common(std::uint32_t a, std::uint32_t b) { return std::int32_t(a & b) > 0; }

// 32 characters, "X" for a set bit and "-" for a clear one, bit 1 first.
[[nodiscard]] std::string Flags_ToText(std::uint32_t mask);
[[nodiscard]] std::uint32_t Flags_FromText(std::string_view text);

}  // namespace vlm
