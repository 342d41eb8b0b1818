// Pixels, straight lines, bars and images.
#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace vlm::platform {
namespace {

// Not takes the inverse of the new color and ignores the old pixel.
int Combine(int old, int color, PutMode mode) {
    switch (mode) {
        case PutMode::Xor:
            return old ^ color;
        case PutMode::Or:
            return old | color;
        case PutMode::And:
            return old & color;
        case PutMode::Not:
            return ~color;
        case PutMode::Copy:
            break;
    }
    return color;
}

}  // namespace

// Bresenham's algorithm, with both ends included. From (0,0) to (3,1) it gives (0,0), (1,0),
// (2,1), (3,1); equal ends give one pixel.
std::vector<Pixel> LinePixels(Pixel from, Pixel to) {
    const int width = std::abs(to.x - from.x);
    const int height = std::abs(to.y - from.y);
    std::vector<Pixel> pixels{from};
    for (int error = width - height; from != to; pixels.push_back(from)) {
        // Kept in a variable so that both tests see the error from before this step; when both
        // hold, the step is diagonal.
        const int doubled = 2 * error;
        if (doubled > -height) {
            error -= height;
            from.x += from.x < to.x ? 1 : -1;
        }
        if (doubled < width) {
            error += width;
            from.y += from.y < to.y ? 1 : -1;
        }
    }
    return pixels;
}

void Canvas::ResetDefaults() {
    settings_ = {};
    SetTextStyle({});
    picture_.SetPalette(kDefaultPalette);
}

void Canvas::ClearViewport() {
    picture_.Fill(settings_.viewport, 0);
    settings_.position = {settings_.viewport.left, settings_.viewport.top};
}

// Clips to the viewport, and with it the lines, which are drawn through here.
void Canvas::Plot(Pixel at, int color, PutMode mode) {
    if (settings_.viewport.Contains(at)) picture_.Put(at, Combine(picture_.At(at), color, mode));
}

void Canvas::DrawLine(Pixel from, Pixel to, LineSettings line, PutMode mode, bool withLastPixel) {
    const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    const int reach = line.thick ? 1 : 0;
    std::vector<Pixel> pixels = LinePixels(from, to);
    // A line whose ends coincide then has no pixels left.
    if (!withLastPixel) pixels.pop_back();
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        // The pattern is read from its highest bit and repeats every 16 pixels. It starts anew
        // with each line.
        if ((line.pattern & (0x8000 >> (index % 16))) == 0) continue;
        const auto [x, y] = pixels[index];
        for (int aside = -reach; aside <= reach; ++aside) {
            // A thick line widens across its main direction, to three pixels. As that direction
            // advances with each pixel, no spot is hit twice, which XOR depends on.
            Plot(steep ? Pixel{x + aside, y} : Pixel{x, y + aside}, settings_.color, mode);
        }
    }
}

void Canvas::Line(Pixel from, Pixel to) { DrawLine(from, to, settings_.line, settings_.writeMode); }

void Canvas::Polyline(std::span<const Pixel> points) {
    // A corner belongs to one of its lines only, or XOR would wipe it out again.
    const bool closed = points.size() > 2 && points.front() == points.back();
    // With Copy, drawing a corner twice changes nothing, so lines keep their last pixel.
    const bool shareCorners = settings_.writeMode == PutMode::Copy;
    for (std::size_t index = 1; index < points.size(); ++index) {
        const bool openEnd = index + 1 == points.size() && !closed;
        DrawLine(points[index - 1], points[index], settings_.line, settings_.writeMode, shareCorners || openEnd);
    }
}

void Canvas::Rectangle(const PixelRect& corners) {
    const auto [left, top, right, bottom] = corners;
    // Repeating the first corner makes the outline closed for Polyline.
    Polyline(std::array<Pixel, 5>{{{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}});
}

void Canvas::FillSpan(int left, int right, int y) {
    // Clipping comes before the pattern is looked up, since a negative row would give a wrong
    // index.
    const PixelRect span = PixelRect{left, y, right, y}.Intersection(settings_.viewport).Intersection(kWholePicture);
    if (span.empty()) return;
    const FillSettings& fill = settings_.fill;
    const int bits = fill.pattern[static_cast<std::size_t>(y) % fill.pattern.size()];
    picture_.Fill(span, fill.color);
    // Paints the clear bits back to color 0; a solid pattern skips this. Bits follow picture
    // columns, not the bar's edge, so neighboring bars match: 0xAA keeps column 0 and clears
    // column 1.
    for (int x = span.left; bits != 0xFF && x <= span.right; ++x) {
        if ((bits & (0x80 >> (x % 8))) == 0) picture_.Put({x, y}, 0);
    }
}

void Canvas::Bar(const PixelRect& corners) {
    const PixelRect bar = corners.Sorted().Intersection(kWholePicture);
    for (int y = bar.top; y <= bar.bottom; ++y) FillSpan(bar.left, bar.right, y);
}

std::optional<Image> Canvas::GetImage(const PixelRect& corners) const {
    // Parts outside the picture are cut off, so the image may be smaller than asked for. The
    // viewport plays no role.
    const PixelRect area = corners.Sorted().Intersection(kWholePicture);
    if (area.empty()) return std::nullopt;
    Image image{area.width(), area.height()};
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            image.colors.push_back(static_cast<std::uint8_t>(picture_.At({x, y})));
        }
    }
    return image;
}

void Canvas::PutImage(Pixel at, const Image& image, PutMode mode) {
    // Reads row by row, as GetImage stored them, and needs width times height colors. Unlike Plot,
    // it does not clip to the viewport.
    auto color = image.colors.begin();
    for (int y = at.y; y < at.y + image.height; ++y) {
        for (int x = at.x; x < at.x + image.width; ++x)
            picture_.Put({x, y}, Combine(picture_.At({x, y}), *color++, mode));
    }
}

}  // namespace vlm::platform
