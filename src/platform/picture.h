// The graphics screen's memory: 640 by 350 pixels of 16 colours. Pixels count from 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vlm::platform {

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};

// Both corners belong to it.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelRect&) const = default;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return right < left || bottom < top; }
    bool Contains(Pixel at) const { return at.x >= left && at.x <= right && at.y >= top && at.y <= bottom; }
    PixelRect Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    // With left and right, top and bottom in their order.
    PixelRect Sorted() const;
    PixelRect Intersection(const PixelRect& other) const;
};

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 350;
inline constexpr PixelRect kWholePicture{0, 0, kPictureWidth - 1, kPictureHeight - 1};
inline constexpr int kMaxColor = 15;

// For each colour, one of the adapter's 64: the bits are 00rgbRGB, the small letters a third as bright.
using Palette = std::array<std::uint8_t, kMaxColor + 1>;
inline constexpr Palette kDefaultPalette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

using Rgb = std::array<std::uint8_t, 3>;

class Picture {
public:
    // Outside the picture, pixels read as 0 and writes are dropped.
    int At(Pixel at) const { return kWholePicture.Contains(at) ? pixels_[IndexOf(at)] : 0; }
    void Put(Pixel at, int color);
    void Fill(const PixelRect& area, int color);

    const Palette& palette() const { return palette_; }
    void SetPalette(const Palette& palette);
    Rgb RgbOf(int color) const;
    // What the area looks like from afar.
    Rgb Blend(const PixelRect& area) const;

    // Grows with every change.
    std::uint64_t revision() const { return revision_; }
    bool operator==(const Picture& other) const { return pixels_ == other.pixels_ && palette_ == other.palette_; }

private:
    static std::size_t IndexOf(Pixel at) {
        return static_cast<std::size_t>(at.y) * kPictureWidth + static_cast<std::size_t>(at.x);
    }

    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(std::size_t{kPictureWidth} * kPictureHeight);
    Palette palette_ = kDefaultPalette;
    std::uint64_t revision_ = 1;
};

// The pixels under one tile of a grid that is laid over the whole picture; never empty. Tiles count from 0.
PixelRect PictureTile(int column, int row, int columns, int rows);

std::string EncodePng(const Picture& picture);

}  // namespace vlm::platform
