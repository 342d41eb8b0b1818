/*
 * Keeps the position of three framed panels and writes text into two of them. Each panel remembers
 * its own cursor, so that output can change between panels and go on where it left off. The write
 * functions have the shape of log hooks, and panelMode sends status text to the upper panel in
 * place of the lower one.
 */
#include "foundation/log/log_panels.h"

#include "foundation/util/screen.h"
#include "foundation/util/strings.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr int kTopRow = 2;
constexpr int kDividerRow = 14;
constexpr int kRightPanelWidth = 29;

void Place(LogPanel& panel, const ScreenRect& frame) {
    // The cursor is relative to the frame, so it is carried over and stays valid when the frame
    // moves.
    panel = {frame.left, frame.top, frame.right, frame.bottom, panel.cursorColumn, panel.cursorRow};
}

void WriteInto(LogPanel& panel, std::string_view text) {
    platform::Console& console = platform::TheConsole();
    // The window is the frame less one cell on each side: {1, 2, 51, 14} gives {2, 3, 50, 13}.
    Scr_Window({panel.left + 1, panel.top + 1, panel.right - 1, panel.bottom - 1});
    console.MoveCursor({panel.left + panel.cursorColumn, panel.top + panel.cursorRow});
    console.Print(text);
    // Read back from the console, since line breaks in the text move the cursor in ways its length
    // does not tell.
    panel.cursorColumn = console.cursor().column - panel.left;
    panel.cursorRow = console.cursor().row - panel.top;
}

}  // namespace

LogPanels& Log_Panels() {
    static LogPanels panels;
    return panels;
}

void Log_InitPanels() {
    const int columns = Scr_Columns();
    LogPanels& panels = Log_Panels();
    // Neighbours share an edge: with 80 columns the upper panel ends and the right one begins at
    // column 51.
    Place(panels.upper, {1, kTopRow, columns - kRightPanelWidth, kDividerRow});
    Place(panels.lower, {1, kDividerRow, columns, Scr_Rows()});
    Place(panels.right, {columns - kRightPanelWidth, kTopRow, columns, kDividerRow});
}

void Log_DrawTitle(std::string_view title) {
    constexpr std::uint8_t kRedOnGrey = 0x74;
    Scr_Clear();
    Scr_WriteLine(title, 1, 1, kRedOnGrey);
}

void Log_DrawPanel(const LogPanel& panel, std::string_view title) {
    Scr_DrawFrame({panel.left, panel.top, panel.right, panel.bottom}, platform::kPlainAttribute, kPanelTitleAttribute,
                  title);
}

void Log_WriteUpperPanel(std::string_view text) { WriteInto(Log_Panels().upper, text); }

void Log_WriteLowerPanel(std::string_view text) {
    if (!Log_Panels().panelMode) return WriteInto(Log_Panels().lower, text);
    // Log_ShowLine doubles its line end in panel mode.
    if (Str_Contains(text, "\r\n")) text.remove_suffix(2);
    Log_WriteUpperPanel(text);
}

}  // namespace vlm
