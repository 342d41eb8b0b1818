// Texts that are too long for a record field, and zero-terminated ones in buffers.
#pragma once

#include <compare>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vlm {

inline constexpr std::size_t kMaxLongText = 65520;

// The characters before the first NUL, at most kMaxText of them.
[[nodiscard]] std::string PStr_FromPChar(std::span<const char> buffer);
// As much of the text as fits, and a NUL. The rest of the buffer stays as it was.
void PStr_ToPChar(std::string_view text, std::span<char> buffer);
// Up to 254 characters from the 0-based `start`.
[[nodiscard]] std::string PStr_SubStr(std::string_view text, std::size_t start, std::size_t count);

// Both cut the result to kMaxLongText. An offset beyond the end appends.
void PStr_Concat(std::string& text, std::string_view tail);
void PStr_Insert(std::string_view piece, std::string& text, std::size_t offset);

[[nodiscard]] std::strong_ordering PStr_CompareNoCase(std::string_view left, std::string_view right);

}  // namespace vlm
