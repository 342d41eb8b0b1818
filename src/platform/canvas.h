// The graphics library: it draws on a picture of its own. Coordinates are those of the whole picture and may lie
// anywhere within 17 bits; the viewport only clips. Of a colour, the low four bits count.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/picture.h"

namespace vlm::platform {

// How a new pixel meets the old one.
enum class PutMode { Copy, Xor, Or, And, Not };

inline constexpr std::uint16_t kSolidLine = 0xFFFF;

struct LineSettings {
    std::uint16_t pattern = kSolidLine;  // bit 15 is the first pixel
    bool thick = false;                  // three pixels wide
};

// Eight rows that tile the picture; bit 7 is leftmost, and a clear bit is colour 0.
using FillPattern = std::array<std::uint8_t, 8>;
inline constexpr FillPattern kSolidFill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct FillSettings {
    FillPattern pattern = kSolidFill;
    int color = kMaxColor;
};

struct DrawSettings {
    int color = kMaxColor;
    LineSettings line;
    FillSettings fill;
    PutMode writeMode = PutMode::Copy;  // of straight lines and stroked text
    PixelRect viewport = kWholePicture;
    Pixel position;
};

inline constexpr int kLargestTextSize = 10;

struct TextStyle {
    std::optional<StrokeFont> font;  // none: the bitmap font
    bool upwards = false;
    int size = 1;  // 1 to kLargestTextSize
};

struct Ellipse {
    Pixel center;
    int xRadius = 0;
    int yRadius = 0;

    // The one that looks round on the screen, whose pixels are higher than wide.
    static Ellipse Circle(Pixel center, int radius);
};

// Degrees, counter-clockwise from three o'clock.
struct Sweep {
    int start = 0;
    int end = 360;
};

class Canvas {
public:
    explicit Canvas(const BitmapFont& bitmapFont) : bitmapFont_(bitmapFont) {}

    Picture& picture() { return picture_; }
    const Picture& picture() const { return picture_; }
    const BitmapFont& bitmapFont() const { return bitmapFont_; }
    DrawSettings& settings() { return settings_; }
    void SetTextStyle(TextStyle style);
    // The settings, the text style and the palette.
    void ResetDefaults();
    // Also moves the position to its top left corner.
    void ClearViewport();

    void PutPixel(Pixel at, int color) { Plot(at, color, PutMode::Copy); }
    void Line(Pixel from, Pixel to);
    void Polyline(std::span<const Pixel> points);
    void Rectangle(const PixelRect& corners);
    void Arc(const Ellipse& ellipse, Sweep sweep = {});

    // These fill in the fill style. All but the bar and the flood get an outline too.
    void Bar(const PixelRect& corners);
    void FillEllipse(const Ellipse& ellipse);
    void PieSlice(const Ellipse& ellipse, Sweep sweep);
    void FillPolygon(std::span<const Pixel> points);
    void FloodFill(Pixel seed, int borderColor);

    // `at` is the top left corner of the text.
    void Text(Pixel at, std::string_view text);
    // At the position, which a horizontal text advances.
    void Text(std::string_view text);
    int TextWidth(std::string_view text) const;
    FontMetrics Metrics() const;

    // Of the part that lies on the picture; nothing when there is none.
    std::optional<Image> GetImage(const PixelRect& corners) const;
    // The viewport does not clip an image.
    void PutImage(Pixel at, const Image& image, PutMode mode);

private:
    void Plot(Pixel at, int color, PutMode mode);
    void DrawLine(Pixel from, Pixel to, LineSettings line, PutMode mode, bool withLastPixel = true);
    void FillSpan(int left, int right, int y);
    void FillInside(std::span<const Pixel> points);
    int Scaled(int length) const;
    // The pixels of a character, from its top left corner, each once.
    std::vector<Pixel> BitmapPixels(char character) const;
    std::vector<Pixel> StrokePixels(char character) const;

    Picture picture_;
    BitmapFont bitmapFont_;
    DrawSettings settings_;
    TextStyle textStyle_;
};

// The pixels of a thin line, from `from` to `to`.
std::vector<Pixel> LinePixels(Pixel from, Pixel to);

}  // namespace vlm::platform
