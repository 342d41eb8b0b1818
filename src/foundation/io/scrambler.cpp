/*
 * Derives two small terms from the key text and XORs them, with a value that depends on the
 * position, over the bytes. Applying the same key at the same position a second time restores the
 * text.
 */
#include "foundation/io/scrambler.h"

#include "foundation/util/crc32.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// Stored mail and scripts depend on these values.
constexpr std::uint32_t kKeyStart = 0x564C4D32;
constexpr std::uint32_t kMultiplier = 167;
// Remainders below 251, 241 and 239 keep the mask within one byte.
constexpr std::uint32_t kPositionModulus = 251;
constexpr std::uint32_t kFirstKeyModulus = 241;
constexpr std::uint32_t kSecondKeyModulus = 239;

}  // namespace

Scrambler::Scrambler(std::string_view keyText) {
    const std::uint32_t key = Crc32_Update(Str_Upper(keyText), kKeyStart);
    keyTerms_ = {static_cast<std::uint8_t>((key & 0xFF) % kFirstKeyModulus),
                 static_cast<std::uint8_t>((key >> 8 & 0xFF) % kSecondKeyModulus)};
}

void Scrambler::Apply(std::span<char> bytes, std::int64_t position) const {
    auto offset = static_cast<std::uint32_t>(position);
    for (char& byte : bytes) {
        // Position 3 gives 501 % 251 = 250, XORed with the second term. A block read from the
        // middle of a file therefore needs its true position.
        const std::uint32_t mask = (offset * kMultiplier % kPositionModulus) ^ keyTerms_[offset % 2];
        byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ mask);
        ++offset;
    }
}

}  // namespace vlm
