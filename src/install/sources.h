// The files of board/, which the build puts into the library.
#pragma once

#include <span>
#include <string_view>

namespace vlm {

struct BoardSource {
    std::string_view name;  // below board/: "records/ports.txt"
    std::string_view bytes;
};

// Sorted by name.
std::span<const BoardSource> Install_Sources();

}  // namespace vlm
