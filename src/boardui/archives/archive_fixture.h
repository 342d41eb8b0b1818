// Archives made by hand, for the unit tests and as seeds for the fuzzer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "boardui/archives/archive_headers.h"
#include "foundation/util/strings.h"

namespace vlm::archive {

std::string Raw(const auto& header) { return {BytesOf(header).data(), sizeof header}; }

// Shorter texts are filled up with zeros. A text of N characters or more is cut and has no closing
// zero.
template <std::size_t N>
Chars<N> Field(std::string_view text) {
    Chars<N> chars{};
    text.copy(chars.data(), N);
    return chars;
}

inline std::string Tar(std::string_view name, std::string_view octalSize, std::size_t blocks) {
    // Seven characters and the filled-in zero give the ending of digit, blank and zero that
    // detection asks for.
    const auto number = Field<8>("   644 ");
    return Str_PadRightChar(Raw(TarHeader{Field<100>(name), {number, number, number}, Field<12>(octalSize)}), '\0',
                            static_cast<int>(512 * blocks));
}

// The first entry's link is 28 + 51 = 79. With 130 as `secondNext` the chain goes on to the blank
// end mark, with 0 the second entry is itself the end.
inline std::string Zoo(std::uint32_t secondNext) {
    return Raw(ZooHeader{.tag = 0xFDC4A7DC, .firstEntry = 28}) +
           Raw(ZooEntry{.method = 1, .next = 79, .size = 9, .name = Field<13>("ONE")}) +
           Raw(ZooEntry{.next = secondNext, .size = 4, .name = Field<13>("TWO")}) + Raw(ZooEntry{});
}

}  // namespace vlm::archive
