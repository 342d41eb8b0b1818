// A picture as a PNG file: four bits a pixel, in deflate blocks that are stored as they are.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/picture.h"

namespace vlm::platform {
namespace {

// The effect of each byte value on the CRC, worked out at compile time, so that Chunk takes one
// step per byte instead of eight.
constexpr auto kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320 : 0);
        table[byte] = crc;
    }
    return table;
}();

// The low 32 bits, highest byte first: 640 gives 00 00 02 80.
std::string BigEndian(std::size_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The length counts the data alone, but the checksum covers the type as well.
std::string Chunk(std::string_view type, const std::string& data) {
    const std::string body = std::string(type) + data;
    std::uint32_t crc = ~0U;
    for (const char byte : body) crc = kCrcTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return BigEndian(data.size()) + body + BigEndian(~crc);
}

std::string ZlibStored(std::string_view data) {
    constexpr std::size_t kBlockSize = 0xFFFF;
    constexpr std::uint32_t kAdlerBase = 65521;
    std::string stream = "\x78\x01";
    for (std::size_t start = 0; start < data.size(); start += kBlockSize) {
        const std::string_view block = data.substr(start, kBlockSize);
        // The byte is 1 on the last block and 0 before it; its other bits, left at 0, mark the
        // block as stored.
        stream += static_cast<char>(start + block.size() == data.size());
        // The length and its complement, low byte first. A stored block has 16 bits for its
        // length, hence kBlockSize.
        for (const std::size_t length : {block.size(), ~block.size()}) {
            stream += {static_cast<char>(length), static_cast<char>(length >> 8)};
        }
        stream += block;
    }
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    for (const char byte : data) {
        // Both sums stay below 65521, so each fits its 16 bits when they are joined below.
        low = (low + static_cast<std::uint8_t>(byte)) % kAdlerBase;
        high = (high + low) % kAdlerBase;
    }
    return stream + BigEndian(high << 16 | low);
}

}  // namespace

std::string EncodePng(const Picture& picture) {
    constexpr char kBitDepth = 4, kIndexedColor = 3, kNoFilter = 0;
    const std::string header =
        BigEndian(kPictureWidth) + BigEndian(kPictureHeight) + std::string{kBitDepth, kIndexedColor, 0, 0, 0};
    std::string palette;
    for (int color = 0; color <= kMaxColor; ++color) {
        for (const std::uint8_t level : picture.RgbOf(color)) palette += static_cast<char>(level);
    }
    std::string rows;
    for (int y = 0; y < kPictureHeight; ++y) {
        // Each row starts with its own filter byte, so a row takes 1 + 320 bytes and the picture
        // 112350, in two stored blocks.
        rows += kNoFilter;
        for (int x = 0; x < kPictureWidth; x += 2) {
            // Two pixels share a byte, the left one in the high half: colours 1 and 14 give 0x1E.
            // The width is even, so x + 1 stays inside the row.
            rows += static_cast<char>(picture.At({x, y}) << kBitDepth | picture.At({x + 1, y}));
        }
    }
    return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header) + Chunk("PLTE", palette) + Chunk("IDAT", ZlibStored(rows)) +
           Chunk("IEND", "");
}

}  // namespace vlm::platform
