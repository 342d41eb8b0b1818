// Small helpers of the dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

// The bits of a flag word count from 1 to 16. Any other number names no bit.
constexpr std::uint16_t Bit_Mask(int n) { return n >= 1 && n <= 16 ? static_cast<std::uint16_t>(1U << (n - 1)) : 0; }
constexpr void Bit_Set(std::uint16_t& word, int n) { word |= Bit_Mask(n); }
constexpr void Bit_Clear(std::uint16_t& word, int n) { word &= static_cast<std::uint16_t>(~Bit_Mask(n)); }
constexpr void Bit_Put(std::uint16_t& word, int n, bool on) { on ? Bit_Set(word, n) : Bit_Clear(word, n); }
[[nodiscard]] constexpr bool Bit_Test(std::uint16_t word, int n) { return (word & Bit_Mask(n)) != 0; }
constexpr void Bit_TestInto(bool& flag, std::uint16_t word, int n) { flag = Bit_Test(word, n); }

// The number in front of the first ":"; 0 without one.
[[nodiscard]] std::int32_t Str_LeadNumber(std::string_view text);
// What follows the last ":" or "\", at most 64 characters.
[[nodiscard]] std::string Str_NamePart(std::string_view path);
// Leaves an empty text and a bare drive as they are.
[[nodiscard]] std::string Str_AddBackslash(std::string_view directory);

// The file of that extension which lies beside the program under its name.
[[nodiscard]] std::string ProgramFile(std::string_view extension);
// Makes or replaces it, and its directory if need be.
[[nodiscard]] bool WriteProgramFile(std::string_view extension, std::string_view bytes);

}  // namespace vlm
