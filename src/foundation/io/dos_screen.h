// Direct services of the local text screen. Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlm {

struct ScrollArea {
    int left;
    int top;
    int right;
    int bottom;
};

enum class RowScroll { Up, Down };
enum class ColumnScroll { Left, Right };

int Dos_ScreenRows();

// What is vacated becomes blank in `attribute`. Scrolling by 0 rows blanks the whole area.
void Dos_ScrollRows(const ScrollArea& area, int rows, std::uint8_t attribute, RowScroll direction);
void Dos_ScrollColumns(const ScrollArea& area, int columns, std::uint8_t attribute, ColumnScroll direction);

// 0 outside the screen.
std::uint8_t Dos_ScreenAttrAt(int column, int row);

// Writes the characters of the screen into a text file.
void Dos_DumpScreen(std::string_view fileName);

}  // namespace vlm
