#include "foundation/util/screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/util/strings.h"
#include "platform/console.h"
#include "platform/directory.h"

namespace vlm {
namespace {

using platform::Cell;
using platform::Point;
using platform::TheConsole;

struct VideoMode {
    int number;
    int columns;
    int rows;
};

constexpr VideoMode kStandardMode{3, 80, 25};
constexpr std::array<VideoMode, 7> kLargeModes{{
    {kSmallFontMode, 80, 50},
    {0x21, 132, 60},
    {0x22, 132, 43},
    {0x23, 132, 24},
    {0x24, 132, 28},
    {0x26, 80, 60},
    {0x2A, 100, 40},
}};

constexpr std::uint8_t kStatusAttr = 0x1F;
constexpr std::uint8_t kStatusBraceAttr = 0x1E;

// A row of a frame: its left end, its filling and its right end.
constexpr std::string_view kFrameTop = "\xD5\xCD\xB8";
constexpr std::string_view kFrameSides = "\xB3 \xB3";
constexpr std::string_view kFrameBottom = "\xD4\xCD\xBE";

ScreenRect OnScreen(const ScreenRect& rect) {
    return {std::max(rect.left, 1), std::max(rect.top, 1), std::min(rect.right, Scr_Columns()),
            std::min(rect.bottom, Scr_Rows())};
}

// Calls `change(cell, i)` for those of `count` cells in reading order that are on the screen.
template <typename Change>
void ChangeCells(int row, int column, std::int64_t count, Change change) {
    const std::int64_t columns = Scr_Columns();
    const std::int64_t first = (std::int64_t{row} - 1) * columns + column - 1;
    const std::int64_t end = std::min(first + count, columns * Scr_Rows());
    for (std::int64_t index = std::max<std::int64_t>(first, 0); index < end; ++index) {
        const Point at{static_cast<int>(index % columns) + 1, static_cast<int>(index / columns) + 1};
        Cell cell = TheConsole().At(at);
        change(cell, static_cast<std::size_t>(index - first));
        TheConsole().Put(at, cell);
    }
}

void DrawFrameRow(const ScreenRect& rect, int row, std::string_view pieces, std::uint8_t attr) {
    const ScreenRect visible = OnScreen(rect);
    for (int column = visible.left; column <= visible.right; ++column) {
        const char piece = column == rect.left ? pieces[0] : column == rect.right ? pieces[2] : pieces[1];
        TheConsole().Put({column, row}, {piece, attr});
    }
}

}  // namespace

int Scr_Columns() { return TheConsole().columns(); }
int Scr_Rows() { return TheConsole().rows(); }

namespace {

const VideoMode& ModeOf(int videoMode) {
    const auto large = std::ranges::find(kLargeModes, videoMode, &VideoMode::number);
    return large != kLargeModes.end() ? *large : kStandardMode;
}

}  // namespace

void Scr_SetMode(int videoMode) {
    const VideoMode& mode = ModeOf(videoMode);
    TheConsole().Resize(mode.columns, mode.rows);
}

bool Scr_ModeFits(int videoMode) {
    if (!TheConsole().HasTerminal()) return true;
    const VideoMode& mode = ModeOf(videoMode);
    const Point size = TheConsole().TerminalSize();
    return size.column >= mode.columns && size.row >= mode.rows;
}

void Scr_Window(const ScreenRect& rect) {
    const ScreenRect window = OnScreen(rect);
    if (window.width() > 0 && window.height() > 0) {
        TheConsole().SetWindow({window.left, window.top, window.right, window.bottom});
    }
}

void Scr_FullWindow() { Scr_Window({1, 1, Scr_Columns(), Scr_Rows()}); }

void Scr_WriteAt(std::string_view text, int row, int column, std::uint8_t attr) {
    ChangeCells(row, column, std::ssize(text), [&](Cell& cell, std::size_t i) { cell = {text[i], attr}; });
}

void Scr_WriteLine(std::string_view text, int row, int column, std::uint8_t attr) {
    column = std::max(column, 1);
    Scr_WriteAt(Str_PadRight(text, Scr_Columns() - column + 1), row, column, attr);
}

void Scr_WriteChars(std::string_view text, int row, int column) {
    ChangeCells(row, column, std::ssize(text), [&](Cell& cell, std::size_t i) { cell.character = text[i]; });
}

void Scr_SetAttr(int count, int row, int column, std::uint8_t attr) {
    ChangeCells(row, column, count, [attr](Cell& cell, std::size_t) { cell.attribute = attr; });
}

void Scr_Clear() { TheConsole().Fill({1, 1, Scr_Columns(), Scr_Rows()}, {' ', 0}); }

void Scr_DrawFrame(const ScreenRect& rect, std::uint8_t frameAttr, std::uint8_t titleAttr, std::string_view title) {
    if (rect.right <= rect.left) return;
    const ScreenRect visible = OnScreen(rect);
    for (int row = visible.top; row <= visible.bottom; ++row) {
        DrawFrameRow(rect, row,
                     row == rect.bottom ? kFrameBottom
                     : row == rect.top  ? kFrameTop
                                        : kFrameSides,
                     frameAttr);
    }
    const int inside = rect.width() - 2;
    const std::string shown = Str_Left(title, inside);
    int column = rect.left + 1 + (inside - static_cast<int>(shown.size())) / 2;
    for (const char c : shown) TheConsole().Put({column++, rect.top}, {c, titleAttr});
}

SavedRect Scr_SaveRect(const ScreenRect& rect) {
    SavedRect saved{OnScreen(rect)};
    for (int row = saved.rect.top; row <= saved.rect.bottom; ++row) {
        for (int column = saved.rect.left; column <= saved.rect.right; ++column) {
            const Cell cell = TheConsole().At({column, row});
            saved.cells.push_back(static_cast<std::uint16_t>(cell.attribute << 8 | std::uint8_t(cell.character)));
        }
    }
    return saved;
}

void Scr_RestoreRect(const SavedRect& saved) {
    Point at{saved.rect.left, saved.rect.top};
    for (const std::uint16_t cell : saved.cells) {
        TheConsole().Put(at, {static_cast<char>(cell), static_cast<std::uint8_t>(cell >> 8)});
        if (++at.column > saved.rect.right) at = {saved.rect.left, at.row + 1};
    }
}

// A terminal does not report its lock keys. A file stands in, which all ports share as they would the keyboard.
bool ScrollLockOn() { return static_cast<bool>(platform::Stat("C:\\SCROLL.LCK")); }

void StatusLine_WriteParts(std::string_view text, int row, int column, std::uint8_t attr, std::uint8_t braceAttr) {
    bool inBraces = false;
    for (const char c : text) {
        if (c == (inBraces ? '}' : '{')) {
            inBraces = !inBraces;
        } else {
            TheConsole().Put({column++, row}, {c, inBraces ? braceAttr : attr});
        }
    }
    Scr_WriteLine("", row, column, attr);
}

void StatusLine_Show(std::string_view text) {
    StatusLine_WriteParts(text, Scr_Rows(), 1, kStatusAttr, kStatusBraceAttr);
}

}  // namespace vlm
