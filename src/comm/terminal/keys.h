// The keys that mean the same everywhere in the box.
#pragma once

#include <cstdint>
#include <optional>

namespace vlm {

// A character of code page 437, or one of the codes below.
using KeyCode = std::uint8_t;

inline constexpr KeyCode kKeyExtended = 0;  // from the local keyboard: the scan code is the next key
inline constexpr KeyCode kKeyHome = 1;
inline constexpr KeyCode kKeyRight = 4;
inline constexpr KeyCode kKeyUp = 5;  // as the end key of a field: back to the previous one
inline constexpr KeyCode kKeyEnd = 6;
inline constexpr KeyCode kKeyDelete = 7;
inline constexpr KeyCode kKeyBackspace = 8;
inline constexpr KeyCode kKeyEnter = 13;
inline constexpr KeyCode kKeyLeft = 19;
inline constexpr KeyCode kKeyInsert = 22;
inline constexpr KeyCode kKeyDown = 24;  // as the end key of a field: on to the next one
inline constexpr KeyCode kKeyEsc = 27;
inline constexpr KeyCode kKeyNone = 255;  // no key, or one that has been used up

// The id that a choice menu leaves as the last key for its first item; the others follow it.
inline constexpr KeyCode kKeyFirstChoice = 200;

// What follows kKeyExtended.
enum class ScanCode : KeyCode {
    F1 = 0x3B,
    F2 = 0x3C,
    F3 = 0x3D,
    F4 = 0x3E,
    F5 = 0x3F,
    F6 = 0x40,
    F9 = 0x43,
    F10 = 0x44,
    Home = 0x47,
    Up = 0x48,
    PageUp = 0x49,
    Left = 0x4B,
    Right = 0x4D,
    End = 0x4F,
    Down = 0x50,
    PageDown = 0x51,
    Insert = 0x52,
    Delete = 0x53,
    CtrlF1 = 0x5E,
};

constexpr std::optional<KeyCode> Term_CursorKeyOf(ScanCode scanCode) {
    switch (scanCode) {
        case ScanCode::Up:
            return kKeyUp;
        case ScanCode::Down:
            return kKeyDown;
        case ScanCode::Left:
            return kKeyLeft;
        case ScanCode::Right:
            return kKeyRight;
        default:
            return std::nullopt;
    }
}

constexpr bool Term_IsPrintable(KeyCode key) { return key >= ' ' && key != kKeyNone; }

}  // namespace vlm
