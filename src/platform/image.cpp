/*
 * Converts images between one colour byte per pixel and a planar stored form. Both directions walk
 * the same mapping in ForEachBit, so they cannot disagree on the layout; each only decides which
 * side is tested and which is set.
 */
#include "platform/image.h"

namespace vlm::platform {
namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kSpareBytes = 2;
constexpr std::size_t kPlanes = 4;

// Rows are padded to whole bytes: a width of 9 takes 2 bytes per plane.
std::size_t PlaneBytes(const Image& image) { return (static_cast<std::size_t>(image.width) + 7) / 8; }

std::size_t StoredSize(const Image& image) {
    return kHeaderSize + static_cast<std::size_t>(image.height) * kPlanes * PlaneBytes(image);
}

// Calls `visit(pixel, colour bit, stored byte, stored bit)` for every bit of the image.
template <typename Visit>
void ForEachBit(const Image& image, Visit visit) {
    const auto width = static_cast<std::size_t>(image.width);
    for (std::size_t pixel = 0; pixel < image.colors.size(); ++pixel) {
        const std::size_t x = pixel % width;
        for (std::size_t plane = 0; plane < kPlanes; ++plane) {
            // In an image 9 wide, pixel 10 is x = 1 of row 1. Its plane 2 lies at byte 4 + (1 * 4
            // + 2) * 2 + 0 = 16, with colour bit 0x02 and stored bit 0x40.
            const std::size_t byte = kHeaderSize + (pixel / width * kPlanes + plane) * PlaneBytes(image) + x / 8;
            visit(pixel, 0x08 >> plane, byte, 0x80 >> (x % 8));
        }
    }
}

}  // namespace

std::string EncodeImage(const Image& image) {
    std::string bytes;
    for (const int last : {image.width - 1, image.height - 1}) {
        bytes += {static_cast<char>(last), static_cast<char>(last >> 8)};
    }
    // The new bytes are zero, so only set bits need writing.
    bytes.resize(StoredSize(image) + kSpareBytes);
    ForEachBit(image, [&](std::size_t pixel, int colorBit, std::size_t byte, int storedBit) {
        if ((image.colors[pixel] & colorBit) != 0) bytes[byte] = static_cast<char>(bytes[byte] | storedBit);
    });
    return bytes;
}

std::optional<Image> DecodeImage(std::string_view bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    const auto word = [bytes](std::size_t at) {
        return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    };
    // Adding 1 makes both sides at least 1, so ForEachBit never divides by zero.
    Image image{word(0) + 1, word(2) + 1};
    // The spare bytes are not required here.
    if (bytes.size() < StoredSize(image)) return std::nullopt;
    image.colors.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    ForEachBit(image, [&](std::size_t pixel, int colorBit, std::size_t byte, int storedBit) {
        if ((bytes[byte] & storedBit) != 0) image.colors[pixel] |= static_cast<std::uint8_t>(colorBit);
    });
    return image;
}

}  // namespace vlm::platform
