// PC text attributes, their ANSI form, and the roles by which the box chooses its colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vlm {

// Bits 0-3 foreground, 4-6 background, 7 blink.
using TextAttr = std::uint8_t;

inline constexpr TextAttr kAttrHue = 0x07;  // the foreground without its brightness
inline constexpr TextAttr kAttrBright = 0x08;
inline constexpr TextAttr kAttrBackground = 0x70;
inline constexpr TextAttr kAttrBlink = 0x80;

// Colour numbers, for Terminal::SetColor.
inline constexpr int kColorKeep = -1;
inline constexpr int kColorBlack = 0;
inline constexpr int kColorCyan = 3;
inline constexpr int kColorRed = 4;
inline constexpr int kColorMagenta = 5;
inline constexpr int kColorLightGray = 7;
inline constexpr int kColorWhite = 15;

constexpr int Term_AttrFore(TextAttr attr) { return attr & 0x0F; }
constexpr int Term_AttrBack(TextAttr attr) { return (attr >> 4) & 0x07; }

// PC and ANSI colour numbers 0..7 differ by red and blue being swapped, so this maps both ways.
constexpr int Term_SwapRedBlue(int color) { return (color & 2) | ((color & 1) << 2) | ((color & 4) >> 2); }
constexpr char Term_AnsiColorDigit(int color) { return static_cast<char>('0' + Term_SwapRedBlue(color)); }

// The sequence that takes an ANSI terminal from one attribute to another; empty when they are equal.
[[nodiscard]] std::string Term_AnsiColorCode(TextAttr from, TextAttr to);

// A place in the caller's colour table, from 1. Most come as a foreground followed by its background.
enum class ColorRole : std::uint8_t {
    Normal = 1,
    NormalBack,
    WindowItem,
    WindowItemBack,
    SelectedItem,
    SelectedItemBack,
    TimeLine,
    TimeLineBack,
    InputLine,  // also the users line
    InputLineBack,
    Question,
    QuestionBack,
    HotKeys,
    HotKeysBack,
    Choice,  // title and items of a choice menu
    ChoiceBack,
    SelectedChoice,
    SelectedChoiceBack,
    Error,  // also the message line
    ErrorBack,
    Header,
    HeaderBack,
    Emphasis,  // quotes, names in chat rooms; this and the next three have no background of their own
    ListRow,
    Spare,
    EndMarker,
    Title,  // chat titles and label frames
    TitleBack,
    Info,
    InfoBack,
    Notice,
    NoticeBack,
    NewItem,
    NewItemBack,
};

// Role n is element n - 1. The first 34 are what a user record stores.
using ColorTable = std::array<std::uint8_t, 64>;

inline constexpr ColorTable kDefaultColors{15, 0,  15, 0,  15, 6,  15, 4,  15, 3, 15, 6,  15, 5,  15, 4,  0,
                                           7,  14, 0,  15, 1,  14, 15, 14, 14, 0, 7,  15, 1,  15, 6,  14, 0};

}  // namespace vlm
