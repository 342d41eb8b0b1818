/*
 * Scrolls, clears, reads and dumps the text console, with columns and rows counted from 1 and
 * areas that include their edges.
 */
#include "foundation/io/dos_screen.h"

#include "foundation/io/text_file.h"
#include "foundation/util/strings.h"
#include "platform/console.h"

namespace vlm {
namespace {

using platform::TheConsole;

platform::Rect RectOf(const ScrollArea& area) { return {area.left, area.top, area.right, area.bottom}; }

}  // namespace

int Dos_ScreenRows() { return TheConsole().rows(); }

void Dos_ScrollRows(const ScrollArea& area, int rows, std::uint8_t attribute, RowScroll direction) {
    // A distance of 0 clears the whole area; Dos_ScrollColumns has no such case.
    if (rows == 0) {
        TheConsole().Fill(RectOf(area), {' ', attribute});
    } else {
        // Up is a negative distance; the rows set free become blanks in `attribute`.
        TheConsole().Scroll(RectOf(area), 0, direction == RowScroll::Up ? -rows : rows, {' ', attribute});
    }
}

void Dos_ScrollColumns(const ScrollArea& area, int columns, std::uint8_t attribute, ColumnScroll direction) {
    TheConsole().Scroll(RectOf(area), direction == ColumnScroll::Left ? -columns : columns, 0, {' ', attribute});
}

std::uint8_t Dos_ScreenAttrAt(int column, int row) {
    const platform::Console& console = TheConsole();
    const bool onScreen = column >= 1 && column <= console.columns() && row >= 1 && row <= console.rows();
    // A position off the screen gives 0, so the console is not asked for a cell it does not have.
    return onScreen ? console.At({column, row}).attribute : 0;
}

void Dos_DumpScreen(std::string_view fileName) {
    TextWriter file = WriteTextFile(fileName, TextWriteMode::Rewrite);
    for (int row = 1; row <= Dos_ScreenRows(); ++row) {
        // Padding gives the rows equal length: 80 columns make 82 bytes with the line end.
        file.WriteLine(Str_PadRight(TheConsole().RowText(row), TheConsole().columns()));
    }
}

}  // namespace vlm
