// The glyph design in the cells of the RIP text window, with the frames, blocks and shades that must fill a cell.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "install/glyph_design.h"
#include "install/rip_fonts.h"
#include "platform/canvas.h"

namespace vlm {
namespace {

using platform::GlyphLayout;
using platform::GlyphRecord;
using platform::Pixel;
using platform::PixelRect;

// Draw tests these ranges in ascending order, and each range is indexed from its first code: 0xB3
// is entry 0 of kFrameArms.
constexpr int kFirstShade = 0xB0, kFirstFrame = 0xB3, kFirstBlock = 0xDB, kLastBlock = 0xDF;

// For each frame character, how many lines go up, down, left and right.
constexpr std::array<std::string_view, kFirstBlock - kFirstFrame> kFrameArms{
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020", "2010", "1020", "0110", "1001",
    "1011", "0111", "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222",
    "1022", "2011", "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101"};

// Draws one character in one layout. It keeps references, so record and layout must outlive it.
// Letters, shades and single lines only set pixels, so the record should start out zeroed.
class Cell {
public:
    Cell(GlyphRecord& record, const GlyphLayout& layout) : record_(record), layout_(layout) {}

    void Draw(int code) {
        if (code < kFirstShade || code > kLastBlock) {
            DrawLetter(code);
        } else if (code < kFirstFrame) {
            DrawShade(code - kFirstShade + 1);
        } else if (code < kFirstBlock) {
            DrawFrame(kFrameArms[static_cast<std::size_t>(code - kFirstFrame)]);
        } else {
            DrawBlock(code - kFirstBlock);
        }
    }

private:
    PixelRect whole() const { return {0, 0, layout_.width - 1, layout_.height - 1}; }

    // Both corners are inclusive. Clipping to the cell lets callers pass rectangles that reach
    // over the edge, as DrawBlock and Arm do.
    void Fill(const PixelRect& area, bool on = true) {
        const PixelRect inside = area.Intersection(whole());
        for (int y = inside.top; y <= inside.bottom; ++y) {
            for (int x = inside.left; x <= inside.right; ++x) {
                char& byte = record_[layout_.ByteOf({x, y})];
                // The lowest bit is the leftmost of 8 pixels: x = 10 uses bit 2, mask 4, of its
                // byte.
                byte = static_cast<char>(on ? byte | 1 << x % 8 : byte & ~(1 << x % 8));
            }
        }
    }

    void DrawLetter(int code) {
        // In tall cells these tables spread design rows 0 to 7 over the pixel rows: row 3 lands on
        // 6 for codes below 0x80 and on 5 for the others. A rounded row outside 0 to 7 would read
        // past the table.
        constexpr std::array kTallRows{2, 3, 4, 6, 7, 9, 10, 13};
        constexpr std::array kTallSmallRows{1, 2, 4, 5, 7, 9, 10, 13};
        const bool tall = layout_.height > platform::kBitmapSide;
        const bool wide = layout_.width > platform::kBitmapSide;
        const auto& rows = code < 0x80 ? kTallRows : kTallSmallRows;
        const auto place = [&](DesignPoint point) {
            const auto row = static_cast<int>(std::lround(point.y));
            // Wide cells set the design columns 3 pixels apart and draw strokes 2 pixels wide, so
            // column 2 covers pixels 7 and 8.
            return Pixel{1 + static_cast<int>(point.x) * (wide ? 3 : 1),
                         tall ? rows[static_cast<std::size_t>(row)] : row};
        };
        for (const auto& stroke :
             Glyph_Strokes(static_cast<std::uint8_t>(code), tall ? Descender::Deep : Descender::OneRow)) {
            // Starting at the first point makes the first line run from that point to itself, so a
            // stroke of a single point is still drawn. Strokes must not be empty.
            DesignPoint from = stroke.front();
            for (const DesignPoint to : stroke) {
                for (const auto [x, y] : platform::LinePixels(place(from), place(to)))
                    Fill({x, y, wide ? x + 1 : x, y});
                from = to;
            }
        }
    }

    void DrawShade(int quarters) {
        for (int y = 0; y < layout_.height; ++y) {
            for (int x = 0; x < layout_.width; ++x) {
                // True for one pixel in four, shifted by 2 on every other row: columns 0 and 4,
                // then 2 and 6. One quarter draws these pixels, three quarters all the others, and
                // two quarters a chequerboard.
                const bool sparse = (x + 2 * y) % 4 == 0;
                Fill({x, y, x, y}, quarters == 2 ? (x + y) % 2 == 0 : sparse == (quarters == 1));
            }
        }
    }

    // Full, lower, left, right, upper.
    void DrawBlock(int index) {
        const int width = layout_.width;
        const int height = layout_.height;
        // The halves meet without overlapping: a width of 8 gives columns 0 to 3 and 4 to 7. Right
        // and bottom edges given as the full width or height lie one pixel outside and are clipped
        // by Fill.
        const std::array<PixelRect, 5> blocks{{whole(),
                                               {0, height / 2, width, height},
                                               {0, 0, width / 2 - 1, height},
                                               {width / 2, 0, width, height},
                                               {0, 0, width, height / 2 - 1}}};
        Fill(blocks[static_cast<std::size_t>(index)]);
    }

    // From the edge to `beyond` pixels past the centre, and `aside` pixels to each side.
    PixelRect Arm(std::size_t arm, int beyond, int aside) const {
        const int x = (layout_.width - 1) / 2;
        const int y = (layout_.height - 1) / 2;
        // Same order as the digits in kFrameArms: up, down, left, right. A negative `beyond` stops
        // the arm short of the centre.
        const std::array<PixelRect, 4> arms{{{x - aside, 0, x + aside, y + beyond},
                                             {x - aside, y - beyond, x + aside, layout_.height},
                                             {0, y - aside, x + beyond, y + aside},
                                             {x - beyond, y - aside, layout_.width, y + aside}}};
        return arms[arm];
    }

    // A double line is a band whose middle is taken out again.
    void DrawFrame(std::string_view lines) {
        // Counts the double lines on the other axis: the vertical arms, 0 and 1, look at digits 2
        // and 3, the horizontal ones at 0 and 1.
        const auto doublesAcross = [lines](std::size_t arm) {
            return std::ranges::count(lines.substr(arm < 2 ? 2 : 0, 2), '2');
        };
        // All bands, 3 pixels wide, are filled before any middle is cleared; otherwise a later
        // band would close a gap already opened. Where a double line crosses, the extra pixel past
        // the centre completes the outer corner.
        for (std::size_t arm = 0; arm < lines.size(); ++arm) {
            if (lines[arm] == '2') Fill(Arm(arm, doublesAcross(arm) > 0 ? 1 : 0, 1));
        }
        for (std::size_t arm = 0; arm < lines.size(); ++arm) {
            if (lines[arm] == '2') Fill(Arm(arm, 0, 0), false);
        }
        // Single lines come last so that the clearing pass cannot break them.
        for (std::size_t arm = 0; arm < lines.size(); ++arm) {
            // `arm ^ 1` is the opposite arm. In "1022" the upward line has none below and stops at
            // the upper line of the double band; in "1122" both arms reach the centre and cross
            // it.
            const bool endsAtDoubleLine = doublesAcross(arm) == 2 && lines[arm ^ 1] == '0';
            if (lines[arm] == '1') Fill(Arm(arm, endsAtDoubleLine ? -1 : 0, 0));
        }
    }

    GlyphRecord& record_;
    const GlyphLayout& layout_;
};

}  // namespace

std::string Install_GlyphFile() {
    std::string file;
    for (int code = 0; code < static_cast<int>(platform::kGlyphCount); ++code) {
        GlyphRecord record{};
        // All layouts of a character are drawn into the same record, and the file is these records
        // in code order.
        for (const GlyphLayout& layout : platform::kGlyphLayouts) Cell(record, layout).Draw(code);
        file.append(record.begin(), record.end());
    }
    return file;
}

platform::BitmapFont Install_BitmapFont() {
    platform::BitmapFont font{};
    for (std::size_t code = 0; code < font.size(); ++code) {
        GlyphRecord record{};
        Cell(record, platform::kGlyphLayouts.front()).Draw(static_cast<int>(code));
        // Takes the leading bytes of the record, which relies on the first layout's cell being
        // stored there.
        std::copy_n(record.begin(), font[code].size(), font[code].begin());
    }
    return font;
}

}  // namespace vlm
