#pragma once

#include <cstdint>
#include <string>

#include "platform/picture.h"

namespace vlm {

enum class LabelPlace { Above, Left, Center, Right, Below };

// The bits of RipButtonStyle::flags. Those that are missing here have no local effect.
namespace button_flag {
inline constexpr int kClipboard = 1;
inline constexpr int kInvertable = 2;
inline constexpr int kResetAfterClick = 4;
inline constexpr int kChisel = 8;
inline constexpr int kRecessed = 16;
inline constexpr int kDropShadow = 32;
inline constexpr int kAutoStamp = 64;
inline constexpr int kIcon = 128;
inline constexpr int kPlain = 256;
inline constexpr int kBevel = 512;
inline constexpr int kMouse = 1024;
inline constexpr int kUnderlineHotKey = 2048;
inline constexpr int kCenterWithDescenders = 8192;
inline constexpr int kSunken = 32768;
}  // namespace button_flag

// Likewise of RipButtonStyle::labelFlags.
namespace label_flag {
inline constexpr int kHighlightHotKey = 2;
inline constexpr int kLeftJustify = 8;
inline constexpr int kRightJustify = 16;
}  // namespace label_flag

// In the order of the command's arguments.
struct RipButtonStyle {
    int width = 0;
    int height = 0;
    LabelPlace orientation = LabelPlace::Above;
    int flags = 0;
    int bevelSize = 0;
    int labelColor = 0;
    int shadowColor = 0;
    int brightColor = 0;
    int darkColor = 0;
    int surfaceColor = 0;
    int group = 0;
    int labelFlags = 0;
    int hotKeyColor = 0;
    int cornerColor = 0;

    [[nodiscard]] bool Has(int flag) const { return (flags & flag) != 0; }
};

enum class ButtonType : std::uint8_t { Normal, Selected, Default };

struct RipButton {
    platform::PixelRect area;
    int hotKey = 0;
    ButtonType type = ButtonType::Normal;  // only the caller's terminal looks at it
    std::string icon;
    std::string label;
    std::string hostCommand;
};

}  // namespace vlm
