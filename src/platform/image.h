#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::platform {

// A piece of a picture, at least one pixel large.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> colors;  // row by row
};

// The stored form: width - 1 and height - 1 as 16-bit words, then each row as four bit planes of whole bytes (the
// colour's highest bit first, the leftmost pixel in bit 7), then two spare bytes.
std::string EncodeImage(const Image& image);
// Nothing when there are fewer rows than the header says.
std::optional<Image> DecodeImage(std::string_view bytes);

}  // namespace vlm::platform
