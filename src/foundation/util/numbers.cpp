#include "foundation/util/numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kDecimals = 4;

std::string Digits(std::uint32_t value, std::uint32_t base) {
    std::string text;
    for (; value != 0; value /= base) text.insert(text.begin(), kDigits[value % base]);
    return text;
}

std::optional<std::uint32_t> ParseDigits(std::string_view text, int base) {
    std::uint32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool TakePrefix(std::string_view& text, char prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(1);
    return true;
}

std::string_view WholePart(std::string_view text) { return text.substr(0, text.find('.')); }

}  // namespace

std::string Str_HexByte(std::uint8_t value) { return Str_PadLeftChar(Digits(value, 16), '0', 2); }
std::string Str_HexWord(std::uint16_t value) { return Str_PadLeftChar(Digits(value, 16), '0', 4); }
std::string Str_HexLong(std::uint32_t value) { return Str_PadLeftChar(Digits(value, 16), '0', 8); }
std::string Str_PtrText(std::uint32_t address) { return Str_HexLong(address).insert(4, ":"); }

std::string Str_LongToText(std::int64_t value) { return std::to_string(value); }
std::string Str_LongToWidth(std::int64_t value, int width) { return Str_PadLeft(std::to_string(value), width); }

std::string Str_LongToZeroText(std::int64_t value, int width) {
    constexpr int kMostZeros = 20;
    if (value < 0) return std::to_string(value);
    return Str_Right(Str_Repeat('0', std::min(width, kMostZeros)) + std::to_string(value), width);
}

std::string Str_LongToBase36(std::uint32_t value) { return Digits(value, 36); }

std::optional<std::int32_t> Str_ParseLong(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = TakePrefix(text, '-');
    if (!negative) TakePrefix(text, '+');
    const int base = TakePrefix(text, '$') ? 16 : 10;
    const auto magnitude = ParseDigits(text, base);
    if (!magnitude) return std::nullopt;
    const std::int64_t value = negative ? -std::int64_t{*magnitude} : std::int64_t{*magnitude};
    if (value != Saturate32(value)) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t Str_TextToLong(std::string_view text) { return Str_ParseLong(WholePart(text)).value_or(0); }

std::int32_t Str_HexToLong(std::string_view digits) {
    return static_cast<std::int32_t>(ParseDigits(WholePart(digits), 16).value_or(0));
}

std::string Str_FixedToText(std::int32_t amount) {
    constexpr int kWholeDigits = 5;
    std::string text = Str_PadLeftChar(std::to_string(std::abs(std::int64_t{amount})), '0', kWholeDigits + kDecimals);
    text.insert(text.size() - kDecimals, ".");
    return amount < 0 ? '-' + text : text;
}

std::int32_t Str_TextToFixed(std::string_view text) {
    const bool negative = TakePrefix(text, '-');
    const std::string_view whole = WholePart(text);
    const std::string_view decimals = text.substr(std::min(whole.size() + 1, text.size()), kDecimals);
    const std::int64_t amount = Str_TextToLong(std::string(whole) + Str_PadRightChar(decimals, '0', kDecimals));
    return Saturate32(negative ? -amount : amount);
}

std::string Str_TrimFixed(std::string_view text, int decimals) {
    while (text.size() > 1 && text[0] == '0' && text[1] != '.') text.remove_prefix(1);
    const std::size_t whole = WholePart(text).size();
    return std::string(text.substr(0, decimals > 0 ? whole + 1 + static_cast<std::size_t>(decimals) : whole));
}

std::string Str_BoolText(bool value) { return value ? "TRUE" : "FALSE"; }
bool Str_IsTrue(std::string_view text) { return Str_EqualNoCase(text, "TRUE"); }
std::string Str_FlagX(bool value) { return value ? "X" : " "; }

}  // namespace vlm
