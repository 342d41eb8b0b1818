// Text in the bitmap font and the stroked fonts.
#include <algorithm>
#include <utility>

#include "platform/canvas.h"

namespace vlm::platform {
namespace {

// The sizes of a stroked font, in parts of the largest.
constexpr int kLargestScale = 240;
constexpr std::array<int, kLargestTextSize> kScales{36, 40, 45, 60, 80, 100, 120, 150, 180, kLargestScale};

void AddSquare(std::vector<Pixel>& pixels, Pixel corner, int side) {
    for (int y = corner.y; y < corner.y + side; ++y) {
        for (int x = corner.x; x < corner.x + side; ++x) pixels.push_back({x, y});
    }
}

}  // namespace

void Canvas::SetTextStyle(TextStyle style) {
    textStyle_ = std::move(style);
    textStyle_.size = std::clamp(textStyle_.size, 1, kLargestTextSize);
}

int Canvas::Scaled(int length) const {
    return length * kScales[static_cast<std::size_t>(textStyle_.size - 1)] / kLargestScale;
}

FontMetrics Canvas::Metrics() const {
    const int size = textStyle_.size;
    if (!textStyle_.font) return {0, 2 * size, (kBitmapSide - 1) * size - 1, kBitmapSide * size - 1};
    const FontMetrics& full = textStyle_.font->metrics;
    return {Scaled(full.capitalTop), Scaled(full.lowerCaseTop), Scaled(full.baseLine), Scaled(full.bottom)};
}

int Canvas::TextWidth(std::string_view text) const {
    int width = 0;
    for (const char character : text) {
        width += textStyle_.font ? Scaled(textStyle_.font->glyphs[static_cast<std::uint8_t>(character)].advance)
                                 : kBitmapSide * textStyle_.size;
    }
    return width;
}

std::vector<Pixel> Canvas::BitmapPixels(char character) const {
    const int size = textStyle_.size;
    std::vector<Pixel> pixels;
    int y = 0;
    for (const std::uint8_t row : bitmapFont_[static_cast<std::uint8_t>(character)]) {
        for (int x = 0; x < kBitmapSide; ++x) {
            if ((row >> x & 1) != 0) AddSquare(pixels, {x * size, y}, size);
        }
        y += size;
    }
    return pixels;
}

std::vector<Pixel> Canvas::StrokePixels(char character) const {
    const StrokeFont& font = *textStyle_.font;
    const int pen = std::max(Scaled(font.penWidth), 1);
    const auto place = [&](Pixel point) { return Pixel{Scaled(point.x), Scaled(point.y) - pen / 2}; };
    std::vector<Pixel> pixels;
    for (const Stroke& stroke : font.glyphs[static_cast<std::uint8_t>(character)].strokes) {
        Pixel from = stroke.front();
        for (const Pixel to : stroke) {
            for (const Pixel at : LinePixels(place(from), place(to))) AddSquare(pixels, at, pen);
            from = to;
        }
    }
    std::ranges::sort(pixels, {}, [](Pixel at) { return std::pair(at.y, at.x); });
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

void Canvas::Text(Pixel at, std::string_view text) {
    const bool stroked = textStyle_.font.has_value();
    const int width = TextWidth(text);
    int done = 0;
    for (const char character : text) {
        const Pixel corner = textStyle_.upwards ? Pixel{at.x, at.y + width - 1 - done} : Pixel{at.x + done, at.y};
        done += TextWidth({&character, 1});
        if (!kWholePicture.Grown(kPictureHeight).Contains(corner)) continue;
        for (const auto [x, y] : stroked ? StrokePixels(character) : BitmapPixels(character)) {
            Plot(textStyle_.upwards ? Pixel{corner.x + y, corner.y - x} : Pixel{corner.x + x, corner.y + y},
                 settings_.color, stroked ? settings_.writeMode : PutMode::Copy);
        }
    }
}

void Canvas::Text(std::string_view text) {
    Pixel& position = settings_.position;
    Text(position, text);
    if (!textStyle_.upwards && position.x < kPictureWidth) position.x += TextWidth(text);
}

}  // namespace vlm::platform
