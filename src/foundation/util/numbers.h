// Numbers, amounts and truth values as text, and back. Unless said otherwise, a text that is no number reads as 0.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vlm {

// Money, credits and costs count in these parts of a unit.
inline constexpr std::int32_t kFixedUnit = 10000;

// The nearest value that 32 bits hold.
[[nodiscard]] constexpr std::int32_t Saturate32(std::int64_t value) {
    using Limits = std::numeric_limits<std::int32_t>;
    return value < Limits::min() ? Limits::min() : value > Limits::max() ? Limits::max() : std::int32_t(value);
}

[[nodiscard]] constexpr std::int32_t Negated32(std::int32_t value) { return Saturate32(-std::int64_t{value}); }

// Two, four and eight upper-case digits.
[[nodiscard]] std::string Str_HexByte(std::uint8_t value);
[[nodiscard]] std::string Str_HexWord(std::uint16_t value);
[[nodiscard]] std::string Str_HexLong(std::uint32_t value);
// A code address as "1A2B:0C3D".
[[nodiscard]] std::string Str_PtrText(std::uint32_t address);

[[nodiscard]] std::string Str_LongToText(std::int64_t value);
[[nodiscard]] inline std::string MsgStr_LongToStr(std::int32_t value) { return Str_LongToText(value); }
// Right-aligned with blanks; a longer number stays whole.
[[nodiscard]] std::string Str_LongToWidth(std::int64_t value, int width);
// The last `width` digits, with leading zeros. A negative value is written plainly.
[[nodiscard]] std::string Str_LongToZeroText(std::int64_t value, int width);
// 0 gives the empty text.
[[nodiscard]] std::string Str_LongToBase36(std::uint32_t value);

// Leading blanks, a sign, then decimal digits or "$" and hexadecimal ones, up to the very end of the text; nothing
// for anything else or for a value beyond 32 signed bits.
[[nodiscard]] std::optional<std::int32_t> Str_ParseLong(std::string_view text);
// The same for the part before a decimal point, and 0 in place of nothing: "12.75" is 12, "42 " is 0.
[[nodiscard]] std::int32_t Str_TextToLong(std::string_view text);
// Hexadecimal digits without a prefix as a 32-bit pattern: "FFFFFFFF" is -1.
[[nodiscard]] std::int32_t Str_HexToLong(std::string_view digits);

// 12345 is "00001.2345".
[[nodiscard]] std::string Str_FixedToText(std::int32_t amount);
// "12.5" is 125000. Decimals beyond the fourth are dropped.
[[nodiscard]] std::int32_t Str_TextToFixed(std::string_view text);
// A text of Str_FixedToText without its leading zeros ("0.0500"). A negative amount keeps them.
[[nodiscard]] std::string Str_TrimFixed(std::string_view text, int decimals = 4);

// "TRUE" or "FALSE", and back in any case.
[[nodiscard]] std::string Str_BoolText(bool value);
[[nodiscard]] bool Str_IsTrue(std::string_view text);
// "X" or a blank.
[[nodiscard]] std::string Str_FlagX(bool value);

}  // namespace vlm
