/*
 * Carries out the RIP operations on the local canvas and holds the state that outlasts a single
 * command: the user's fill pattern, the clipboard, the mouse fields and the text window. Drawing
 * does nothing when graphics_ is null. The clipboard is filled only while there are graphics, so
 * operations that use it need to check nothing else. Numbers come straight from the command, so
 * those that select a table entry go through EntryOr.
 */
#include "comm/rip/rip_local.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace vlm {
namespace {

using platform::Ellipse;
using platform::Pixel;
using platform::PutMode;

// Solid, dotted, dash-dotted and dashed. Any other style is the user's pattern.
constexpr std::array<std::uint16_t, 4> kLinePatterns{platform::kSolidLine, 0xCCCC, 0xFC78, 0xF8F8};
constexpr int kThickLine = 3;

// Any other style is the user's pattern.
constexpr std::array<platform::FillPattern, 12> kFillPatterns{{
    {},                                                // empty
    platform::kSolidFill,                              //
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // thick slashes
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // thick backslashes
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},  // thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaved
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// Gives `other` for an index outside the table, negative ones included. With the four line
// patterns, 3 gives the dashed one and 4 the user's.
template <typename Table>
typename Table::value_type EntryOr(const Table& table, int index, typename Table::value_type other) {
    return index >= 0 && index < std::ssize(table) ? table[static_cast<std::size_t>(index)] : other;
}

PutMode ToPutMode(int mode) {
    // The position in this list is the mode's number in the command, so the order must stay. Mode
    // 1 is Xor, and 5 falls back to Copy.
    constexpr std::array kModes{PutMode::Copy, PutMode::Xor, PutMode::Or, PutMode::And, PutMode::Not};
    return EntryOr(kModes, mode, PutMode::Copy);
}

}  // namespace

// Members are initialised in the order of their declaration, so graphics_ must be declared ahead
// of text_, which takes its pointer. That pointer is null when there are no graphics.
RipLocal::RipLocal(std::unique_ptr<RipGraphics> graphics, std::string_view iconDir)
    : graphics_(std::move(graphics)), icons_(iconDir), text_(graphics_.get()) {}

void RipLocal::LocalReset() {
    constexpr int kStatusRows = 12;
    ClearMouseFields();
    text_.Reset();
    if (!graphics_) return;
    // Set before the clearing, so that ClearViewport works on the new area and not on one left by
    // an earlier command.
    LocalViewport({0, 0, platform::kWholePicture.right, platform::kWholePicture.bottom - kStatusRows});
    canvas().ClearViewport();
    canvas().ResetDefaults();
    clipboard_.reset();
}

void RipLocal::LocalViewport(const PixelRect& area) {
    if (!graphics_) return;
    canvas().settings().viewport = area;
    // A new viewport also moves the drawing position to its top left corner, in the same
    // coordinates as the area.
    LocalMove({area.left, area.top});
}

void RipLocal::LocalEraseView() {
    if (graphics_) canvas().ClearViewport();
}

void RipLocal::LocalColor(int color) {
    if (graphics_) canvas().settings().color = color;
}

void RipLocal::LocalPalette(const platform::Palette& palette) {
    if (graphics_) canvas().picture().SetPalette(palette);
}

void RipLocal::LocalOnePalette(int index, int color) {
    if (!graphics_ || index < 0 || index > platform::kMaxColor) return;
    // The picture takes a palette as a whole, so one entry is changed in a copy.
    platform::Palette palette = canvas().picture().palette();
    palette[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(color);
    LocalPalette(palette);
}

void RipLocal::LocalWriteMode(int mode) {
    // Only the lowest bit counts: 0 and 2 copy, 1 and 3 draw with Xor.
    if (graphics_) canvas().settings().writeMode = ToPutMode(mode & 1);
}

void RipLocal::LocalLineStyle(int style, int userPattern, int thickness) {
    if (!graphics_) return;
    // The user's pattern is cut to 16 bits and used only for a style outside 0 to 3. A thickness
    // of 2 is still thin, 3 is thick.
    canvas().settings().line = {EntryOr(kLinePatterns, style, static_cast<std::uint16_t>(userPattern)),
                                thickness >= kThickLine};
}

void RipLocal::LocalFillStyle(int pattern, int color) {
    // Patterns 0 to 11 come from the table; 12, for example, selects the pattern that
    // LocalFillPattern stored last.
    if (graphics_) canvas().settings().fill = {EntryOr(kFillPatterns, pattern, userFill_), color};
}

void RipLocal::LocalFillPattern(const platform::FillPattern& pattern, int color) {
    // Kept for a later LocalFillStyle, and stored even without graphics. The pattern also takes
    // effect at once.
    userFill_ = pattern;
    if (graphics_) canvas().settings().fill = {pattern, color};
}

void RipLocal::LocalMove(Pixel to) {
    if (graphics_) canvas().settings().position = to;
}

void RipLocal::LocalText(std::string_view text) {
    if (graphics_) canvas().Text(text);
}

void RipLocal::LocalTextXY(Pixel at, std::string_view text) {
    if (graphics_) canvas().Text(at, text);
}

void RipLocal::LocalFontStyle(int font, int direction, int size) {
    // Reads the font from the file at each call. Font 0 and unknown ones pass an empty font on to
    // the canvas.
    if (graphics_) canvas().SetTextStyle({graphics_->LoadFont(font), direction != 0, size});
}

void RipLocal::LocalPixel(Pixel at) {
    if (graphics_) canvas().PutPixel(at, canvas().settings().color);
}

void RipLocal::LocalLine(Pixel from, Pixel to) {
    if (graphics_) canvas().Line(from, to);
}

void RipLocal::LocalRectangle(const PixelRect& corners) {
    if (graphics_) canvas().Rectangle(corners);
}

void RipLocal::LocalBar(const PixelRect& corners) {
    if (graphics_) canvas().Bar(corners);
}

void RipLocal::LocalOval(Pixel center, Sweep sweep, int xRadius, int yRadius) {
    if (graphics_) canvas().Arc({center, xRadius, yRadius}, sweep);
}

void RipLocal::LocalFilledOval(Pixel center, int xRadius, int yRadius) {
    if (graphics_) canvas().FillEllipse({center, xRadius, yRadius});
}

void RipLocal::LocalArc(Pixel center, Sweep sweep, int radius) {
    if (graphics_) canvas().Arc(Ellipse::Circle(center, radius), sweep);
}

void RipLocal::LocalPieSlice(Pixel center, Sweep sweep, int radius) {
    if (graphics_) canvas().PieSlice(Ellipse::Circle(center, radius), sweep);
}

void RipLocal::LocalOvalPieSlice(Pixel center, Sweep sweep, int xRadius, int yRadius) {
    if (graphics_) canvas().PieSlice({center, xRadius, yRadius}, sweep);
}

// Draws a cubic Bezier curve as `steps` straight pieces, from the first control point to the last.
// For (10, 100), (10, 200), (100, 200) and (100, 100) the weights at t = 0.5 are 1/8, 3/8, 3/8 and
// 1/8, which gives (55, 175). With no steps the loop does not run, so nothing is drawn and nothing
// is divided by zero.
void RipLocal::LocalBezier(const std::array<Pixel, 4>& controls, int steps) {
    Pixel previous = controls[0];
    for (int step = 1; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        const double u = 1 - t;
        const auto blend = [&](int Pixel::*axis) {
            return static_cast<int>(std::lround(u * u * u * controls[0].*axis + 3 * t * u * u * controls[1].*axis +
                                                3 * t * t * u * controls[2].*axis + t * t * t * controls[3].*axis));
        };
        const Pixel point{blend(&Pixel::x), blend(&Pixel::y)};
        // A previous point of (0, 0) counts as none: only the new point is set, without a line
        // from the corner.
        if (previous == Pixel{}) {
            LocalPixel(point);
        } else {
            LocalLine(previous, point);
        }
        previous = point;
    }
}

void RipLocal::LocalPoly(std::vector<Pixel> points, bool closed) {
    // An empty list has to leave here, because front() needs a point.
    if (!graphics_ || points.empty()) return;
    // Goes into the function's own copy, which is why the points are taken by value. Three points
    // become four, for three sides.
    if (closed) points.push_back(points.front());
    canvas().Polyline(points);
}

void RipLocal::LocalFillPoly(const std::vector<Pixel>& points) {
    if (graphics_) canvas().FillPolygon(points);
}

void RipLocal::LocalFill(Pixel seed, int borderColor) {
    if (graphics_) canvas().FloodFill(seed, borderColor);
}

void RipLocal::LocalGetImage(const PixelRect& corners) {
    if (graphics_) clipboard_ = canvas().GetImage(corners);
}

void RipLocal::LocalPutImage(Pixel at, int mode) {
    // A filled clipboard implies that there is a canvas.
    if (clipboard_) canvas().PutImage(at, *clipboard_, ToPutMode(mode));
}

void RipLocal::LocalWriteIcon(std::string_view name) {
    if (clipboard_) icons_.Store(name, *clipboard_);
}

void RipLocal::LocalLoadIcon(Pixel at, int mode, bool toClipboard, std::string_view name) {
    if (!graphics_) return;
    auto icon = icons_.Load(name);
    // A missing or unreadable icon leaves the picture and the clipboard as they were.
    if (!icon) return;
    canvas().PutImage(at, *icon, ToPutMode(mode));
    // Comes after the drawing, since the move empties `icon`. The icon is drawn whether or not it
    // also goes to the clipboard.
    if (toClipboard) clipboard_ = std::move(icon);
}

void RipLocal::LocalCopyRegion(const PixelRect& region, int targetY) {
    const PixelRect visible = region.Intersection(platform::kWholePicture);
    if (!graphics_ || visible.empty()) return;
    // What is cut off at the top shifts the target down by as much, so the rest lands where it
    // would have in a full copy: a region from row -10 with target 100 is copied from row 0 to row
    // 110. GetImage makes a separate image, so source and target may overlap.
    canvas().PutImage({visible.left, targetY + visible.top - region.top}, *canvas().GetImage(visible), PutMode::Copy);
}

void RipLocal::LocalMouse(MouseField field) {
    if (graphics_) mouse_.Define(std::move(field));
}

}  // namespace vlm
