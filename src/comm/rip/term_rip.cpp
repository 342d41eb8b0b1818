/*
 * Connects the RIP screen with a terminal's line and with text cells. Commands and text leave
 * through SendText, while the cell functions turn columns and rows, counted from 1, into pixels
 * and call the drawing functions of the base class. With local graphics the object also registers
 * itself as the screen that gives way to an external program and comes back after it, and it
 * withdraws when it is destroyed.
 */
#include "comm/rip/term_rip.h"

#include <string>
#include <utility>

#include "comm/modem/line_port.h"
#include "comm/port/async_port.h"
#include "comm/rip/rip_tools.h"
#include "comm/terminal/terminal.h"
#include "foundation/util/timer.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr int kSendSeconds = 30;
constexpr int kSolidFillStyle = 1;
constexpr int kCopyMode = 0;
constexpr int kColorDarkGray = 8;

}  // namespace

std::unique_ptr<RipDisplay> TermRip::Create(Terminal& terminal, const RipSetup& setup) {
    std::unique_ptr<RipGraphics> graphics;
    if (setup.localGraphics) {
        graphics = RipGraphics::Open(RipTool_AddBackslash(setup.fontDir).append(platform::kFontFileBase));
        // Without the fonts there is no RIP screen at all, and the null result tells the caller
        // so. When local graphics are not wanted, the screen is made with a null pointer and still
        // sends its commands.
        if (!graphics) return nullptr;
    }
    return std::make_unique<TermRip>(terminal, std::move(graphics), setup.iconDir);
}

TermRip::TermRip(Terminal& terminal, std::unique_ptr<RipGraphics> graphics, std::string_view iconDir)
    : RipScreen(std::move(graphics), iconDir), terminal_(terminal) {
    // The parameter graphics hides the method and has been moved from, hence this->.
    if (this->graphics() == nullptr) return;
    Swap_SetScreen(this);
    if (terminal_.isLocal()) ResetMouse();
}

TermRip::~TermRip() {
    if (graphics() != nullptr) Swap_SetScreen(nullptr);
}

void TermRip::SendText(std::string_view text) {
    // During an ANSI replay the output is suppressed, because the raw text goes to the caller
    // separately.
    if (terminal_.isLocal() || terminal_.outputSuppressed() || !terminal_.line().hasPort()) return;
    AsyncPort& port = terminal_.line().port();
    TimerRec patience;
    Timer_StartSeconds(patience, kSendSeconds);
    // A lost carrier ends the loop, and the rest of the text is dropped.
    while (!text.empty() && port.Carrier()) {
        if (const std::size_t room = port.OutFree(); room > 0) {
            text.remove_prefix(port.WriteBlockEx(text.substr(0, room)));
            // The time limit starts again after each write, so a slow line that still takes bytes
            // is not given up.
            Timer_StartSeconds(patience, kSendSeconds);
        } else if (Timer_Expired(patience)) {
            return;
        } else {
            Timer_Delay(1);
        }
    }
}

platform::PixelRect TermRip::PixelsOf(const CellRect& cells) const {
    // The last pixel is the one before the next cell: columns 1 to 2 of 8 pixels span 0 to 15.
    return {CellX(cells.left), CellY(cells.top), CellX(cells.right + 1) - 1, CellY(cells.bottom + 1) - 1};
}

void TermRip::FillCells(const CellRect& cells, int color) {
    // The solid style and its colour stay set after the bar is drawn.
    FillStyle(kSolidFillStyle, color);
    Bar(PixelsOf(cells));
}

void TermRip::MoveCells(const CellRect& cells, int targetColumn, int targetRow, bool clear) {
    // The image must be taken before the source is cleared and put back afterwards, or overlapping
    // cells would be lost.
    GetImage(PixelsOf(cells));
    if (clear) FillCells(cells, kColorBlack);
    PutImage({CellX(targetColumn), CellY(targetRow)}, kCopyMode);
}

void TermRip::CellMouseField(const CellRect& cells, std::string_view hostCommand) {
    const PixelRect area = PixelsOf(cells);
    Mouse(area.left, area.top, area.right, area.bottom, true, false, hostCommand);
}

void TermRip::CellButton(const CellRect& cells, KeyCode hotKey, std::string_view icon, std::string_view label,
                         std::string_view hostCommand) {
    // Shrunk by the bevel on each side, so that the bevel has room inside the cells.
    Button({PixelsOf(cells).Grown(-bevelSize()), hotKey, ButtonType::Normal, std::string(icon), std::string(label),
            std::string(hostCommand)});
}

int TermRip::RegionAtCell(int column, int row) const {
    // As large as the widest bevel, so the point still falls on a button that CellButton has
    // shrunk.
    constexpr int kInside = 3;
    return mouse().FieldAt({CellX(column) + kInside, CellY(row) + kInside});
}

void TermRip::DefaultButtonStyle() {
    using namespace button_flag;
    ButtonStyle({.height = 6,
                 .orientation = LabelPlace::Center,
                 .flags = kMouse | kBevel | kPlain | kInvertable,
                 .bevelSize = bevelSize(),
                 .labelColor = kColorWhite,
                 .shadowColor = kColorBlack,
                 .brightColor = kColorWhite,
                 .darkColor = kColorDarkGray,
                 .surfaceColor = kColorLightGray,
                 .hotKeyColor = kColorWhite,
                 .cornerColor = kColorLightGray});
}

bool TermRip::LeaveGraphics() {
    // Called through the registration that the constructor makes only with graphics, so the
    // pointer is not null here.
    graphics()->LeaveGraphicsMode();
    mouse().Release();
    platform::Console& console = platform::TheConsole();
    console.Fill({1, 1, console.columns(), console.rows()}, {});
    console.MoveCursor({});
    return true;
}

void TermRip::ReturnToGraphics() {
    graphics()->EnterGraphicsMode();
    if (terminal_.isLocal()) ResetMouse();
    // The picture comes back empty, and this flag asks for a redraw.
    terminal_.SetScreenCleared(true);
}

}  // namespace vlm
