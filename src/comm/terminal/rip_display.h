#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "comm/terminal/keys.h"

namespace vlm {

class Terminal;

// Text cells, from 1, both corners included.
struct CellRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The two fonts of the RIP text window that the terminal chooses between.
inline constexpr int kRipFont43Rows = 0;
inline constexpr int kRipFont25Rows = 2;

// What the terminal, the menus and the board's windows need of a RIP caller's screen. A drawing operation reaches
// the caller (unless the terminal's output is suppressed) and, with local RIP, the console's graphics screen.
class RipDisplay {
public:
    virtual ~RipDisplay() = default;

    // The text window. Its columns and rows count from 0.
    virtual void TextWindow(int left, int top, int right, int bottom, bool wrap, int fontSize) = 0;
    virtual void GotoXY(int column, int row) = 0;
    // Draws text locally; the terminal sends it.
    virtual void WriteText(std::string_view text) = 0;
    [[nodiscard]] virtual int textColumn() const = 0;
    [[nodiscard]] virtual int textRow() const = 0;
    [[nodiscard]] virtual int fontSize() const = 0;

    // Pixels.
    virtual void ResetWindows() = 0;
    [[nodiscard]] virtual int CellX(int column) const = 0;
    [[nodiscard]] virtual int CellY(int row) const = 0;
    virtual void CopyRegion(int x0, int y0, int x1, int y1, int targetY) = 0;
    virtual void Mouse(int x0, int y0, int x1, int y1, bool click, bool clear, std::string_view hostCommand) = 0;

    // Cells.
    virtual void FillCells(const CellRect& cells, int color) = 0;
    virtual void MoveCells(const CellRect& cells, int targetColumn, int targetRow, bool clear) = 0;
    virtual void CellMouseField(const CellRect& cells, std::string_view hostCommand) = 0;
    virtual void CellButton(const CellRect& cells, KeyCode hotKey, std::string_view icon, std::string_view label,
                            std::string_view hostCommand) = 0;
    // The number of the mouse field over the cell, 0 for none.
    [[nodiscard]] virtual int RegionAtCell(int column, int row) const = 0;
    virtual void DefaultButtonStyle() = 0;
    virtual void KillMouseFields() = 0;

    // The local mouse: a click queues the host command of its field as keys.
    virtual void PollMouse() = 0;
    [[nodiscard]] virtual bool MouseKeyReady() const = 0;
    virtual KeyCode ReadMouseKey() = 0;

    // Draws a RIP file and sends it. False when it cannot be opened.
    [[nodiscard]] virtual bool PlayFile(const std::string& path) = 0;
};

struct RipSetup {
    bool localGraphics;
    std::string fontDir;
    std::string iconDir;
};

// Makes the RIP screen of a terminal, which then owns it; null when that fails.
using RipFactory = std::function<std::unique_ptr<RipDisplay>(Terminal&, const RipSetup&)>;

}  // namespace vlm
