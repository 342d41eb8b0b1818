// The fonts of the graphics screen, and their two files: the driver with ten stroked fonts (.CHR) and the glyphs of
// the text window (.FNT).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture.h"

namespace vlm::platform {

inline constexpr std::string_view kFontFileBase = "RIZARIV";
inline constexpr std::size_t kGlyphCount = 256;

struct FilePart {
    std::size_t offset;
    std::size_t size;
};

// The .CHR file. Font n is element n - 1.
inline constexpr FilePart kDriverPart{0, 5527};
inline constexpr std::array<FilePart, 10> kStrokeFontParts{{{5527, 16677},
                                                            {22204, 5131},
                                                            {27335, 13596},
                                                            {40931, 18063},
                                                            {58994, 10987},
                                                            {69981, 8437},
                                                            {78418, 17355},
                                                            {95773, 12083},
                                                            {107856, 8439},
                                                            {116295, 14670}}};

// A record of the .FNT file holds one character in each of these cells. Bit 0 is the leftmost pixel of a byte.
struct GlyphLayout {
    int width;
    int height;
    std::size_t offset;

    constexpr std::size_t ByteOf(Pixel at) const {
        return offset + static_cast<std::size_t>(at.y * ((width + 7) / 8) + at.x / 8);
    }
};
inline constexpr std::array<GlyphLayout, 5> kGlyphLayouts{
    {{8, 8, 0}, {7, 8, 8}, {8, 14, 16}, {7, 14, 30}, {16, 14, 44}}};
using GlyphRecord = std::array<char, 72>;

// Font 0, which is all that the driver holds: a byte for each row, bit 0 leftmost.
inline constexpr int kBitmapSide = 8;
using BitmapFont = std::array<std::array<std::uint8_t, kBitmapSide>, kGlyphCount>;

std::string EncodeDriver(const BitmapFont& font);
std::optional<BitmapFont> DecodeDriver(std::string_view bytes);

// Distances below the top of a text.
struct FontMetrics {
    int capitalTop = 0;
    int lowerCaseTop = 0;
    int baseLine = 0;
    int bottom = 0;
    bool operator==(const FontMetrics&) const = default;
};

// The pen goes through these points. x is 0 to 127, y 0 to 255.
using Stroke = std::vector<Pixel>;

struct StrokeGlyph {
    int advance = 0;
    std::vector<Stroke> strokes;
};

// All lengths are pixels of the largest size.
struct StrokeFont {
    FontMetrics metrics;
    int penWidth = 1;
    std::array<StrokeGlyph, kGlyphCount> glyphs;
};

// A signature, the metrics and the pen as bytes, then for each character its advance, its number of points and the
// points as x and y; bit 7 of x starts a stroke.
std::string EncodeStrokeFont(const StrokeFont& font);
std::optional<StrokeFont> DecodeStrokeFont(std::string_view bytes);

}  // namespace vlm::platform
