// The reflected CRC-32 (EDB88320h). Nothing here inverts: the caller chooses the start value and the last step.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlm {

[[nodiscard]] std::uint32_t Crc32_AddByte(std::uint32_t crc, std::uint8_t byte);
[[nodiscard]] std::uint32_t Crc32_Update(std::string_view bytes, std::uint32_t crc);

// From the start value 0.
[[nodiscard]] inline std::uint32_t Str_Crc32(std::string_view text) { return Crc32_Update(text, 0); }

}  // namespace vlm
