/*
 * Turns the two kinds of screen font into bytes and back. Each format begins with a signature that
 * its decoder checks first, and each decoder must read fields in the order its encoder wrote them.
 * Input that is too short gives no font at all.
 */
#include "platform/fonts.h"

#include <cstring>

namespace vlm::platform {
namespace {

constexpr std::string_view kDriverSignature = "Velmora graphics\x1A";
constexpr std::string_view kFontSignature = "VSF1";
constexpr int kStartsStroke = 0x80;

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    // 0 beyond the end.
    int Next() { return ++taken_ <= bytes_.size() ? static_cast<std::uint8_t>(bytes_[taken_ - 1]) : 0; }
    bool overran() const { return taken_ > bytes_.size(); }

private:
    std::string_view bytes_;
    // Goes on counting past the end, so one look at overran after all the reading is enough.
    std::size_t taken_ = 0;
};

}  // namespace

std::string EncodeDriver(const BitmapFont& font) {
    std::string bytes(kDriverSignature);
    for (const auto& rows : font) bytes.append(rows.begin(), rows.end());
    return bytes;
}

std::optional<BitmapFont> DecodeDriver(std::string_view bytes) {
    BitmapFont font{};
    // The signature is 17 bytes and the font 256 * 8 = 2048, so at least 2065 are needed; more are
    // ignored.
    if (!bytes.starts_with(kDriverSignature) || bytes.size() < kDriverSignature.size() + sizeof font)
        return std::nullopt;
    std::memcpy(font.data(), &bytes[kDriverSignature.size()], sizeof font);
    return font;
}

std::string EncodeStrokeFont(const StrokeFont& font) {
    std::string bytes(kFontSignature);
    const FontMetrics& metrics = font.metrics;
    for (const int value :
         {metrics.capitalTop, metrics.lowerCaseTop, metrics.baseLine, metrics.bottom, font.penWidth}) {
        bytes += static_cast<char>(value);
    }
    for (const StrokeGlyph& glyph : font.glyphs) {
        std::string points;
        for (const Stroke& stroke : glyph.strokes) {
            for (const Pixel& point : stroke) {
                // The first point of a stroke is known by its address. Its x of 5 is stored as
                // 0x85, which is why x must stay below 128.
                points += static_cast<char>(&point == stroke.data() ? point.x | kStartsStroke : point.x);
                points += static_cast<char>(point.y);
            }
        }
        // The number of points is a single byte, so a glyph can hold at most 255 of them.
        bytes += {static_cast<char>(glyph.advance), static_cast<char>(points.size() / 2)};
        bytes += points;
    }
    return bytes;
}

std::optional<StrokeFont> DecodeStrokeFont(std::string_view bytes) {
    if (!bytes.starts_with(kFontSignature)) return std::nullopt;
    ByteReader reader(bytes.substr(kFontSignature.size()));
    // Braces evaluate from left to right, which the order of these reads relies on; function
    // arguments would not promise that.
    StrokeFont font{{reader.Next(), reader.Next(), reader.Next(), reader.Next()}, reader.Next()};
    for (StrokeGlyph& glyph : font.glyphs) {
        glyph.advance = reader.Next();
        for (int points = reader.Next(); points > 0; --points) {
            const int x = reader.Next();
            // A first point without the bit starts a stroke too, so back() below has one to work
            // on.
            if ((x & kStartsStroke) != 0 || glyph.strokes.empty()) glyph.strokes.emplace_back();
            glyph.strokes.back().push_back({x & ~kStartsStroke, reader.Next()});
        }
    }
    // Reads beyond the end gave zeros, so the loops ran out by themselves; the half-filled font is
    // dropped here.
    if (reader.overran()) return std::nullopt;
    return font;
}

}  // namespace vlm::platform
