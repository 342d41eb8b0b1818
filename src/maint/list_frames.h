// The frames of a file list, 79 columns wide.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

struct ListFrames {
    static constexpr int kInnerWidth = 77;
    static constexpr int kTitleWidth = 35;

    [[nodiscard]] static ListFrames BoxDrawing();
    [[nodiscard]] static ListFrames Ascii();

    [[nodiscard]] std::string Title(std::string_view text) const;
    // The text between the two sides.
    [[nodiscard]] std::string Row(std::string_view text) const;

    std::string side;
    std::string column;
    std::string top;
    std::string bottom;
    std::string separator;
    std::string titleLeft;
    std::string titleRight;
    std::string fileHeader;
    std::string statisticHeader;
    std::string topFilesHeader;
};

}  // namespace vlm
