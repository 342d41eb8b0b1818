/*
 * Computes the CRC-32 bytewise through a table built at compile time; passing a result on as the
 * next start value continues the sum over split input.
 */
#include "foundation/util/crc32.h"

#include <array>

namespace vlm {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320;

constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t crc = byte;
        // The lowest bit goes first, as the reflected form requires.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? kPolynomial : 0);
        table[byte] = crc;
    }
    return table;
}();

}  // namespace

std::uint32_t Crc32_AddByte(std::uint32_t crc, std::uint8_t byte) { return (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF]; }

std::uint32_t Crc32_Update(std::string_view bytes, std::uint32_t crc) {
    for (const char c : bytes) crc = Crc32_AddByte(crc, static_cast<std::uint8_t>(c));
    return crc;
}

}  // namespace vlm
