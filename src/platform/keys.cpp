/*
 * Gives characters the scan codes of a US keyboard. ScanOf searches rows of keys whose scan codes
 * run on without a gap, and CharKey and AltKey build their keys from its answer.
 */
#include "platform/keys.h"

#include <array>
#include <string_view>

namespace vlm::platform {
namespace {

struct KeyboardRow {
    std::uint8_t firstScan;
    std::string_view plain;
    std::string_view shifted;
};

// The Esc string is separate because the digits after it would otherwise join the hexadecimal
// escape.
constexpr std::array kKeyboard{
    KeyboardRow{scan::kEscape,
                "\x1B"
                "1234567890-=\b\t",
                "\x1B!@#$%^&*()_+"},
    KeyboardRow{16, "qwertyuiop[]\r", "QWERTYUIOP{}"},
    KeyboardRow{30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    KeyboardRow{43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    KeyboardRow{57, " ", ""},
};

// With Alt, the keys "1" to "=" report codes of their own.
constexpr std::uint8_t kFirstDigitScan = 2, kEqualsScan = 13, kAltFirstDigit = 120;

std::uint8_t ScanOf(char character) {
    for (const KeyboardRow& row : kKeyboard) {
        // A failed find gives the largest value, so the minimum is whichever search succeeded. "S"
        // is at place 1 of the row from 30, so its code is 31.
        const std::size_t place = std::min(row.plain.find(character), row.shifted.find(character));
        if (place != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + place);
    }
    // Ctrl+C is 3, which becomes "c" and code 46. Backspace, Tab and Enter were already found as
    // keys of their own.
    const bool isControlLetter = character >= 1 && character <= 26;
    return isControlLetter ? ScanOf(static_cast<char>('a' + character - 1)) : 0;
}

}  // namespace

Key CharKey(char character) { return {static_cast<std::uint8_t>(character), ScanOf(character)}; }

Key AltKey(char character) {
    const std::uint8_t code = ScanOf(character);
    if (code < kFirstDigitScan || code > kEqualsScan) return {0, code};
    // Alt+1 has code 2 and becomes 120; "=" has 13 and becomes 131.
    return {0, static_cast<std::uint8_t>(code - kFirstDigitScan + kAltFirstDigit)};
}

}  // namespace vlm::platform
