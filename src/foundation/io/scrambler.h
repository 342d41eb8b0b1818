// The scrambling of private mail and of scripts. It keeps stored text from a casual look and is no
// protection beyond that.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vlm {

class Scrambler {
public:
    // The case of the key text does not matter.
    explicit Scrambler(std::string_view keyText);

    // Scrambles, or restores, bytes that lie at `position` of their file.
    void Apply(std::span<char> bytes, std::int64_t position) const;

    bool operator==(const Scrambler&) const = default;

private:
    std::array<std::uint8_t, 2> keyTerms_{};
};

}  // namespace vlm
