#include "platform/painter.h"

#include <algorithm>

#include "platform/codepage.h"

namespace vlm::platform {
namespace {

std::string_view ShapeSequence(CursorShape shape) {
    if (shape == CursorShape::Hidden) return "\x1B[?25l";
    return shape == CursorShape::Block ? "\x1B[?25h\x1B[1 q" : "\x1B[?25h\x1B[0 q";
}

}  // namespace

std::string AttributeSequence(std::uint8_t attribute) {
    constexpr std::string_view kAnsiColour = "04261537";
    constexpr int kBright = 0x08, kBlink = 0x80;
    std::string sequence = (attribute & kBright) != 0 ? "\x1B[0;9" : "\x1B[0;3";
    sequence += kAnsiColour[attribute & 7];
    sequence += ";4";
    sequence += kAnsiColour[(attribute >> 4) & 7];
    return sequence + ((attribute & kBlink) != 0 ? ";5m" : "m");
}

void Painter::Reset(Point terminalSize) {
    *this = Painter();
    size_ = terminalSize;
}

void Painter::MoveTo(Point at, std::string& out) {
    if (cursor_ != at) out += "\x1B[" + std::to_string(at.row) + ';' + std::to_string(at.column) + 'H';
    cursor_ = at;
}

std::string Painter::Paint(const Console& console) {
    const int columns = std::min(console.columns(), size_.column);
    const int rows = std::min(console.rows(), size_.row);
    const Point cursor = console.cursor();
    firstRow_ = std::clamp(std::clamp(firstRow_, cursor.row - rows + 1, cursor.row), 1, console.rows() - rows + 1);

    std::string out;
    const auto cellCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    const bool fresh = shown_.size() != cellCount;
    if (fresh) {
        // Without wrapping, the bottom right cell does not scroll the terminal.
        out = "\x1B[0m\x1B[2J\x1B[?7l";
        shown_.assign(cellCount, {});
        attribute_.reset();
    }
    auto shown = shown_.begin();
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column, ++shown) {
            const Cell cell = console.At({column, row + firstRow_ - 1});
            if (cell == *shown && !fresh) continue;
            *shown = cell;
            MoveTo({column, row}, out);
            if (attribute_ != cell.attribute) out += AttributeSequence(cell.attribute);
            attribute_ = cell.attribute;
            out += Cp437Glyph(cell.character);
            ++cursor_->column;
        }
    }
    MoveTo({std::min(cursor.column, columns), cursor.row - firstRow_ + 1}, out);
    if (shape_ != console.cursorShape()) out += ShapeSequence(console.cursorShape());
    shape_ = console.cursorShape();
    return out;
}

std::string Painter::Leave(const Console& console) {
    std::string out = Paint(console);
    int lastUsed = console.rows();
    while (lastUsed > 0 && console.RowText(lastUsed).empty()) --lastUsed;
    MoveTo({1, std::clamp(lastUsed - firstRow_ + 1, 1, size_.row)}, out);
    out.append("\x1B[0m\x1B[?7h").append(ShapeSequence(CursorShape::Line));
    return out + (lastUsed > 0 ? "\r\n\x1B[J" : "\x1B[J");
}

}  // namespace vlm::platform
