// The ten stroked fonts: the glyph design in different sizes, weights and finishes.
#include <algorithm>
#include <array>
#include <cmath>

#include "install/glyph_design.h"
#include "install/install_error.h"
#include "install/rip_fonts.h"

namespace vlm {
namespace {

// Lengths are pixels of the largest size.
struct Face {
    platform::FontMetrics metrics;
    // Horizontal design coordinates are multiplied by this, so it sets the width of a character
    // but not its height.
    int column;  // the width of a column of the design
    // Added once to the width of each glyph, blank ones included.
    int gap;     // between characters
    int pen;
    bool round = false;
    bool serifs = false;
    bool slanted = false;
};

// The position in this table picks the part of the file that a face goes to, so the order must
// match kStrokeFontParts. Entries left out at the end would compile as zero-filled faces.
constexpr std::array<Face, platform::kStrokeFontParts.size()> kFaces{{
    {.metrics = {40, 67, 124, 152}, .column = 12, .gap = 26, .pen = 8, .round = true, .serifs = true},
    {.metrics = {7, 19, 43, 54}, .column = 5, .gap = 14, .pen = 1},
    {.metrics = {44, 72, 128, 156}, .column = 12, .gap = 22, .pen = 8, .round = true},
    {.metrics = {44, 72, 128, 156}, .column = 11, .gap = 28, .pen = 12, .serifs = true},
    {.metrics = {60, 88, 144, 184}, .column = 11, .gap = 16, .pen = 3, .round = true, .slanted = true},
    {.metrics = {52, 80, 136, 164}, .column = 13, .gap = 20, .pen = 3, .round = true},
    {.metrics = {40, 67, 124, 152}, .column = 12, .gap = 26, .pen = 8, .round = true, .serifs = true, .slanted = true},
    {.metrics = {52, 80, 136, 164}, .column = 13, .gap = 24, .pen = 4, .round = true, .serifs = true},
    {.metrics = {52, 92, 176, 216}, .column = 24, .gap = 32, .pen = 4},
    {.metrics = {64, 112, 208, 244}, .column = 22, .gap = 44, .pen = 22, .round = true},
}};

// In columns of the design, to each side of the stroke. Faces with serifs are also shifted right
// by this much, so that a serif at the left edge does not start below zero.
constexpr double kSerifReach = 0.7;

DesignPoint Towards(DesignPoint from, DesignPoint to) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // Goes 0.3 of the way, but no further than 0.6 units: a side of length 1 is cut at 0.3, one of
    // length 4 at 0.15 of its length. As the share stays below one half, cuts from both ends of a
    // side cannot cross.
    const double part = std::min(0.3, 0.6 / length);
    return {from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part};
}

// Cuts the blunt corners, which stand for curves, and leaves the sharp ones.
DesignStroke Rounded(const DesignStroke& stroke) {
    DesignStroke rounded{stroke.front()};
    for (std::size_t at = 1; at + 1 < stroke.size(); ++at) {
        const DesignPoint before = stroke[at - 1], corner = stroke[at], after = stroke[at + 1];
        // The dot product of the directions into and out of the corner is positive for a turn of
        // less than 90 degrees. From (0,0) over (1,0) to (2,1) it is 1, and the corner becomes
        // (0.7,0) and (1.3,0.3). Going on to (1,1) instead gives 0, so a right angle stays.
        if ((corner.x - before.x) * (after.x - corner.x) + (corner.y - before.y) * (after.y - corner.y) > 0) {
            rounded.insert(rounded.end(), {Towards(corner, before), Towards(corner, after)});
        } else {
            rounded.push_back(corner);
        }
    }
    rounded.push_back(stroke.back());
    return rounded;
}

// Across the end of an upright stroke at the top or on the base line.
void AddSerif(std::vector<DesignStroke>& strokes, DesignPoint end, DesignPoint next) {
    // The stroke must arrive vertically, which its neighbouring point shows. Slanting strokes and
    // ends at other heights get no serif.
    if (end.x == next.x && (end.y == 0 || end.y == kDesignBaseLine)) {
        strokes.push_back({{end.x - kSerifReach, end.y}, {end.x + kSerifReach, end.y}});
    }
}

std::vector<DesignStroke> Finished(const std::vector<DesignStroke>& design, const Face& face, bool isLetter) {
    constexpr double kDot = 0.12;
    std::vector<DesignStroke> strokes;
    for (const DesignStroke& stroke : design) {
        // A single point is a dot. Round faces draw it as a tiny angle 0.24 units high, the others
        // as the point itself. Skipping the rest is necessary, as the serif code reads a second
        // point.
        if (stroke.size() == 1) {
            const auto [x, y] = stroke.front();
            strokes.push_back(face.round ? DesignStroke{{x, y}, {x + kDot, y + kDot}, {x, y + 2 * kDot}} : stroke);
            continue;
        }
        strokes.push_back(face.round ? Rounded(stroke) : stroke);
        if (!face.serifs || !isLetter) continue;
        AddSerif(strokes, stroke.front(), stroke[1]);
        AddSerif(strokes, stroke.back(), stroke[stroke.size() - 2]);
    }
    return strokes;
}

platform::StrokeGlyph MakeGlyph(std::uint8_t code, const Face& face) {
    constexpr double kSlant = 0.25;
    const std::vector<DesignStroke> design = Glyph_Strokes(code, Descender::Deep);
    // A code without strokes still takes up room: two columns and the gap, which is 2 * 12 + 26 =
    // 50 in the first face.
    if (design.empty()) return {2 * face.column + face.gap};

    // Both start at the opposite edge, so the first stroke replaces them.
    double left = kDesignLastColumn;
    double right = 0;
    for (const DesignStroke& stroke : design) {
        // Measured on the bare design, so serifs and slant do not widen the character but reach
        // into the gap.
        const auto [leftmost, rightmost] = std::ranges::minmax(stroke, {}, &DesignPoint::x);
        left = std::min(left, leftmost.x);
        right = std::max(right, rightmost.x);
    }
    const platform::FontMetrics& lines = face.metrics;
    const double rowHeight = static_cast<double>(lines.baseLine - lines.capitalTop) / kDesignBaseLine;
    const bool isLetter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');

    platform::StrokeGlyph glyph{static_cast<int>((right - left) * face.column) + face.gap};
    for (const DesignStroke& stroke : Finished(design, face, isLetter)) {
        platform::Stroke& points = glyph.strokes.emplace_back();
        for (const DesignPoint point : stroke) {
            const double depth = point.y - kDesignBaseLine;
            // Above the base line depth is negative and counts in rows, so row 0 lands exactly on
            // capitalTop. Below it a single unit spans the whole way to bottom, so a depth of 1
            // lands there.
            const double y = lines.baseLine + depth * (depth > 0 ? lines.bottom - lines.baseLine : rowHeight);
            // Subtracting left moves the glyph to its own left edge. A slanted face pushes points
            // right by a quarter of their height above bottom: 40 pixels up gives 10.
            const double x = (point.x - left + (face.serifs ? kSerifReach : 0)) * face.column +
                             (face.slanted ? (lines.bottom - y) * kSlant : 0);
            points.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
        }
    }
    return glyph;
}

// The bytes go to the end of the string, so the file must already reach exactly to part.offset.
// Parts therefore have to be added in file order; the resize fills the rest of each with zero
// bytes.
void Append(std::string& file, const platform::FilePart& part, const std::string& bytes) {
    if (bytes.size() > part.size) throw InstallError("the RIP fonts", "one is too large for its place in the file");
    file += bytes;
    file.resize(part.offset + part.size);
}

}  // namespace

std::string Install_StrokeFontFile() {
    std::string file;
    Append(file, platform::kDriverPart, platform::EncodeDriver(Install_BitmapFont()));
    for (std::size_t number = 0; number < kFaces.size(); ++number) {
        const Face& face = kFaces[number];
        platform::StrokeFont font{face.metrics, face.pen};
        // Every code gets a glyph, and those without a design become blanks.
        for (std::size_t code = 0; code < font.glyphs.size(); ++code) {
            font.glyphs[code] = MakeGlyph(static_cast<std::uint8_t>(code), face);
        }
        Append(file, platform::kStrokeFontParts[number], platform::EncodeStrokeFont(font));
    }
    return file;
}

}  // namespace vlm
