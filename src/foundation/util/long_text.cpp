#include "foundation/util/long_text.h"

#include <algorithm>

#include "foundation/util/strings.h"

namespace vlm {

std::string PStr_FromPChar(std::span<const char> buffer) {
    const std::string_view text(buffer.data(), std::min(buffer.size(), kMaxText));
    return std::string(text.substr(0, text.find('\0')));
}

void PStr_ToPChar(std::string_view text, std::span<char> buffer) {
    if (buffer.empty()) return;
    buffer[text.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

std::string PStr_SubStr(std::string_view text, std::size_t start, std::size_t count) {
    return std::string(text.substr(std::min(start, text.size()), std::min(count, kMaxText - 1)));
}

void PStr_Concat(std::string& text, std::string_view tail) { PStr_Insert(tail, text, text.size()); }

void PStr_Insert(std::string_view piece, std::string& text, std::size_t offset) {
    text.insert(std::min(offset, text.size()), piece);
    text.resize(std::min(text.size(), kMaxLongText));
}

std::strong_ordering PStr_CompareNoCase(std::string_view left, std::string_view right) {
    return Str_CompareNoCase(left, right) <=> 0;
}

}  // namespace vlm
