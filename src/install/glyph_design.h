// The one design from which all of the board's fonts are made.
#pragma once

#include <cstdint>
#include <vector>

namespace vlm {

// The grid is 5 by 8. Capitals reach from row 0 to the base line, small letters from row 2.
inline constexpr int kDesignLastColumn = 4;
inline constexpr int kDesignBaseLine = 6;

struct DesignPoint {
    double x;
    double y;
};
using DesignStroke = std::vector<DesignPoint>;

// How far g, p, q and y may reach below the base line. With a single row, their bowls move up to make room.
enum class Descender { OneRow, Deep };

// The strokes of a character of code page 437; a stroke of one point is a dot. Frames, blocks and shades have none.
std::vector<DesignStroke> Glyph_Strokes(std::uint8_t code, Descender descender);

}  // namespace vlm
