#pragma once

#include <cstdint>

namespace vlm::platform {

// A key as the PC's keyboard reports it. Keys without a character have `ascii` 0.
struct Key {
    std::uint8_t ascii = 0;
    std::uint8_t scan = 0;
    bool shift = false;  // known for cursor keys only
    bool operator==(const Key&) const = default;
};

namespace scan {
inline constexpr std::uint8_t kEscape = 1, kBackspace = 14, kTab = 15, kEnter = 28;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                              kPageDown = 81, kInsert = 82, kDelete = 83;
inline constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPageDown = 118, kCtrlHome = 119,
                              kCtrlPageUp = 132, kCtrlInsert = 146, kCtrlDelete = 147;
// F1 to F10 follow each other, alone and with each modifier.
inline constexpr std::uint8_t kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104, kF11 = 133, kF12 = 134;
}  // namespace scan

// The key that types a character of code page 437.
Key CharKey(char character);
// Alt with a letter, a digit, "-" or "=".
Key AltKey(char character);

struct MouseEvent {
    enum class Kind { Press, Release, Move, WheelUp, WheelDown };
    Kind kind = Kind::Move;
    int button = 0;  // 0 left, 1 middle, 2 right
    int column = 1;
    int row = 1;
    bool operator==(const MouseEvent&) const = default;
};

}  // namespace vlm::platform
