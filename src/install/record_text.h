// The syntax of the record texts that board/README.md describes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vlm {

// name[index] = value
struct Assignment {
    static constexpr int kNoIndex = 0;
    static constexpr int kEveryIndex = -1;

    std::string place;  // "file:line"
    std::string name;
    int index = kNoIndex;
    std::string value;  // code page 437
};

// [kind key], and the lines below it.
struct Section {
    std::string place;
    std::string kind;
    std::string key;
    std::vector<Assignment> assignments;
};

// Throws InstallError at the first faulty line.
std::vector<Section> RecordText_Parse(std::string_view fileName, std::string_view utf8);

}  // namespace vlm
