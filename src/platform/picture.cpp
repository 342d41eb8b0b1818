/*
 * Keeps one byte for each pixel, a colour from 0 to 15, and turns colours into RGB through the
 * palette only when asked. Changing the palette therefore recolours what is already drawn. Put,
 * Fill and SetPalette raise the revision when they take effect, even if the new value equals the
 * old.
 */
#include "platform/picture.h"

#include <algorithm>

namespace vlm::platform {

PixelRect PixelRect::Sorted() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Areas that do not meet give right < left or bottom < top, which empty() reports.
PixelRect PixelRect::Intersection(const PixelRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

void Picture::Put(Pixel at, int color) {
    if (!kWholePicture.Contains(at)) return;
    pixels_[IndexOf(at)] = static_cast<std::uint8_t>(color & kMaxColor);
    ++revision_;
}

// Corners in the wrong order count as empty and draw nothing; Sorted puts them right.
void Picture::Fill(const PixelRect& area, int color) {
    const PixelRect visible = area.Intersection(kWholePicture);
    if (visible.empty()) return;
    for (int y = visible.top; y <= visible.bottom; ++y) {
        std::fill_n(&pixels_[IndexOf({visible.left, y})], visible.width(),
                    static_cast<std::uint8_t>(color & kMaxColor));
    }
    ++revision_;
}

void Picture::SetPalette(const Palette& palette) {
    palette_ = palette;
    ++revision_;
}

// Default colour 6 is entry 20, binary 010100: red at 0xAA and green at 0x55, which is brown.
Rgb Picture::RgbOf(int color) const {
    const int bits = palette_[static_cast<std::size_t>(color & kMaxColor)];
    const auto level = [bits](int bit) {
        return static_cast<std::uint8_t>(((bits >> bit) & 1) * 0xAA + ((bits >> (bit + 3)) & 1) * 0x55);
    };
    return {level(2), level(1), level(0)};
}

Rgb Picture::Blend(const PixelRect& area) const {
    const PixelRect visible = area.Intersection(kWholePicture);
    if (visible.empty()) return {};
    // Counting the colours first needs at most 16 palette lookups, however large the area.
    std::array<int, kMaxColor + 1> counts{};
    for (int y = visible.top; y <= visible.bottom; ++y) {
        for (int x = visible.left; x <= visible.right; ++x) ++counts[pixels_[IndexOf({x, y})]];
    }
    std::array<int, 3> sums{};
    for (std::size_t color = 0; color < counts.size(); ++color) {
        if (counts[color] == 0) continue;
        const Rgb rgb = RgbOf(static_cast<int>(color));
        for (std::size_t channel = 0; channel < sums.size(); ++channel) sums[channel] += counts[color] * rgb[channel];
    }
    Rgb mean{};
    std::ranges::transform(sums, mean.begin(), [&](int sum) { return sum / (visible.width() * visible.height()); });
    return mean;
}

// Each tile ends just before the next begins, so uneven divisions leave no gap: of 100 columns,
// tile 1 covers 6 to 11 and tile 2 covers 12 to 18. With more tiles than pixels, max keeps one
// pixel and neighbours share it.
PixelRect PictureTile(int column, int row, int columns, int rows) {
    const int left = column * kPictureWidth / columns;
    const int top = row * kPictureHeight / rows;
    return {left, top, std::max(left, (column + 1) * kPictureWidth / columns - 1),
            std::max(top, (row + 1) * kPictureHeight / rows - 1)};
}

}  // namespace vlm::platform
