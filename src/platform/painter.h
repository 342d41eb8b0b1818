#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/picture.h"

namespace vlm::platform {

// Knows what a terminal shows, and makes the UTF-8 and escape sequences that bring it up to date.
class Painter {
public:
    // The next paint clears a terminal of that size and draws everything.
    void Reset(Point terminalSize);
    std::string Paint(const Console& console);
    // Leaves the cells standing, with the cursor below it.
    std::string Leave(const Console& console);

private:
    // The upper and the lower half of a cell.
    using HalfBlocks = std::array<Rgb, 2>;

    std::string PaintCells(const Console& console);
    std::string PaintPicture(const Picture& picture);
    void SetShape(CursorShape shape, std::string& out);
    void MoveTo(Point at, std::string& out);

    Point size_;
    int firstRow_ = 1;         // of the console, when the terminal has too few rows for all
    std::vector<Cell> shown_;  // one of these two is empty
    std::vector<HalfBlocks> shownBlocks_;
    std::optional<Point> cursor_;
    std::optional<std::uint8_t> attribute_;
    std::optional<CursorShape> shape_;
};

// The sequence that selects a PC attribute.
std::string AttributeSequence(std::uint8_t attribute);

}  // namespace vlm::platform
