/*
 * Turns a console into the escape sequences that change a terminal from what it shows now to what
 * it should show. Paint takes the picture if there is one and the text cells otherwise, and each
 * way compares with its own record of what was last drawn. Cursor, attribute and shape are
 * remembered too, so that a sequence is sent only on a change. A paint that finds its record
 * missing clears the screen, draws everything and drops the other record.
 */
#include "platform/painter.h"

#include <algorithm>

#include "platform/codepage.h"

namespace vlm::platform {
namespace {

// Without wrapping, the bottom right cell does not scroll the terminal.
constexpr std::string_view kClearWithoutWrap = "\x1B[0m\x1B[2J\x1B[?7l";

std::string_view ShapeSequence(CursorShape shape) {
    if (shape == CursorShape::Hidden) return "\x1B[?25l";
    return shape == CursorShape::Block ? "\x1B[?25h\x1B[1 q" : "\x1B[?25h\x1B[0 q";
}

std::string RgbParameters(Rgb rgb) {
    return "2;" + std::to_string(rgb[0]) + ';' + std::to_string(rgb[1]) + ';' + std::to_string(rgb[2]);
}

}  // namespace

// The PC counts blue as 1 and red as 4, ANSI the other way round, hence the table. The leading 0
// ends an earlier blink. Attribute 0x1F, bright white on blue, gives ESC[0;97;44m.
std::string AttributeSequence(std::uint8_t attribute) {
    constexpr std::string_view kAnsiColour = "04261537";
    constexpr int kBright = 0x08, kBlink = 0x80;
    std::string sequence = (attribute & kBright) != 0 ? "\x1B[0;9" : "\x1B[0;3";
    sequence += kAnsiColour[attribute & 7];
    sequence += ";4";
    sequence += kAnsiColour[(attribute >> 4) & 7];
    return sequence + ((attribute & kBlink) != 0 ? ";5m" : "m");
}

// Empty records make the next paint a fresh one, and the unset cursor and shape make it send both.
void Painter::Reset(Point terminalSize) {
    *this = Painter();
    size_ = terminalSize;
}

void Painter::MoveTo(Point at, std::string& out) {
    if (cursor_ != at) out += "\x1B[" + std::to_string(at.row) + ';' + std::to_string(at.column) + 'H';
    cursor_ = at;
}

void Painter::SetShape(CursorShape shape, std::string& out) {
    if (shape_ != shape) out += ShapeSequence(shape);
    shape_ = shape;
}

std::string Painter::Paint(const Console& console) {
    return console.picture() != nullptr ? PaintPicture(*console.picture()) : PaintCells(console);
}

std::string Painter::PaintPicture(const Picture& picture) {
    std::string out;
    const bool fresh = shownBlocks_.empty();
    if (fresh) {
        out = kClearWithoutWrap;
        shown_.clear();
        shownBlocks_.resize(static_cast<std::size_t>(size_.column) * static_cast<std::size_t>(size_.row));
    }
    std::optional<HalfBlocks> selected;
    auto shown = shownBlocks_.begin();
    for (int row = 0; row < size_.row; ++row) {
        for (int column = 0; column < size_.column; ++column, ++shown) {
            // The glyph is an upper half block: the foreground colours the upper half, the
            // background the lower. On 80 by 25 cells each half covers 8 by 7 pixels.
            const HalfBlocks blocks{picture.Blend(PictureTile(column, 2 * row, size_.column, 2 * size_.row)),
                                    picture.Blend(PictureTile(column, 2 * row + 1, size_.column, 2 * size_.row))};
            if (blocks == *shown && !fresh) continue;
            *shown = blocks;
            MoveTo({column + 1, row + 1}, out);
            if (selected != blocks)
                out += "\x1B[38;" + RgbParameters(blocks[0]) + ";48;" + RgbParameters(blocks[1]) + 'm';
            selected = blocks;
            out += "▀";
            // After the last column this stands one past the edge, where the terminal's cursor
            // cannot go. No target has that column, so the next MoveTo sends a full position.
            ++cursor_->column;
        }
    }
    SetShape(CursorShape::Hidden, out);
    return out;
}

std::string Painter::PaintCells(const Console& console) {
    const int columns = std::min(console.columns(), size_.column);
    const int rows = std::min(console.rows(), size_.row);
    const Point cursor = console.cursor();
    // Scrolls no further than the cursor needs. With 24 rows for a console of 25, a cursor on row
    // 25 moves the first row from 1 to 2, and it stays 2 when the cursor goes back to row 10.
    firstRow_ = std::clamp(std::clamp(firstRow_, cursor.row - rows + 1, cursor.row), 1, console.rows() - rows + 1);

    std::string out;
    const auto cellCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    const bool fresh = shown_.size() != cellCount;
    if (fresh) {
        out = kClearWithoutWrap;
        shownBlocks_.clear();
        shown_.assign(cellCount, {});
        attribute_.reset();
    }
    auto shown = shown_.begin();
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column, ++shown) {
            const Cell cell = console.At({column, row + firstRow_ - 1});
            // A fresh record holds default cells that may equal real ones, so on a fresh paint
            // equality proves nothing.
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
    SetShape(console.cursorShape(), out);
    return out;
}

std::string Painter::Leave(const Console& console) {
    std::string out = PaintCells(console);
    int lastUsed = console.rows();
    while (lastUsed > 0 && console.RowText(lastUsed).empty()) --lastUsed;
    // An empty console gives lastUsed 0, which the clamp turns into row 1; then no new line is
    // needed.
    MoveTo({1, std::clamp(lastUsed - firstRow_ + 1, 1, size_.row)}, out);
    out.append("\x1B[0m\x1B[?7h").append(ShapeSequence(CursorShape::Line));
    return out + (lastUsed > 0 ? "\r\n\x1B[J" : "\x1B[J");
}

}  // namespace vlm::platform
