/*
 * Paints the editor's screen: a status panel on top and below it a table with a row for each area
 * and a column for each system, the pass column standing first. The banner draws the outer frames
 * once, and each Draw then repaints the inside of the lower frame from nothing. Every position
 * derives from window_ and nameWidth_, which are set at construction, so the layout does not
 * follow a later change of the screen size. Cursor and scroll position belong to the ForwardTable,
 * which is only read here; the name view and its shift belong to TableView.
 */
#include "areaedit/table_view.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "areaedit/forward_table.h"
#include "areaedit/windows.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/log/log_panels.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr auto kInfoTitle = TextId{30147};
constexpr auto kAreaCountText = TextId{30150};
constexpr auto kSystemCountText = TextId{30153};
constexpr auto kFirstHintText = TextId{30156};
constexpr auto kLastHintText = TextId{30168};
constexpr auto kCheckOnText = TextId{30171};
constexpr auto kCheckOffText = TextId{30174};
constexpr auto kStatusTitle = TextId{30222};
constexpr auto kEditorTitle = TextId{30225};

constexpr int kDividerRow = 8;
constexpr int kHeaderRows = 8;
constexpr int kPositionIndent = 14;
constexpr int kNarrowestNames = 8;
constexpr int kLargestShift = 40;

constexpr std::uint8_t kPassAttr = 0x05;
constexpr std::uint8_t kNetcallAttr = 0x04;
constexpr std::uint8_t kHighlight = 0x71;

// The highlight is added, not substituted, so the kinds of column stay distinct under the cursor:
// 0x03 becomes 0x74, 0x04 becomes 0x75 and 0x05 becomes 0x76.
std::uint8_t Highlighted(std::uint8_t attr, bool atCursor) {
    return static_cast<std::uint8_t>(atCursor ? attr + kHighlight : attr);
}

// Systems count from 1 while the vector counts from 0. The pass column is no system and must be
// ruled out by the caller first.
bool B_IsNetcallColumn(const ForwardTable& table, int system) { return table.systems()[system - 1].flag; }

// The pass column is tested before the netcall flag because it has no entry in systems(). Either
// the cursor's row or its column is enough for the highlight, which gives a cross of two bars.
std::uint8_t ColumnAttr(const ForwardTable& table, int column, bool inCursorRow) {
    const std::uint8_t attr = column == ForwardTable::kPassColumn ? kPassAttr
                              : B_IsNetcallColumn(table, column)  ? kNetcallAttr
                                                                  : kTextAttr;
    return Highlighted(attr, inCursorRow || column == table.cursorColumn());
}

}  // namespace

void AreaEdit_Banner() {
    Log_DrawTitle(" Velmora 2.0 net-area and forward editor");
    Window_Frame({1, 2, Scr_Columns(), kDividerRow}, Lang_SysText(kStatusTitle));
    // Both frames use row kDividerRow, the first as its bottom and this one as its top, so this
    // must be drawn second for its title to stay visible.
    Window_Frame({1, kDividerRow, Scr_Columns(), Scr_Rows()}, Lang_SysText(kEditorTitle));
    Log_Panels().lower = {1, 2, Scr_Columns(), kDividerRow};
    Log_SetHooks({.status = Log_WriteLowerPanel, .echo = Log_WriteLowerPanel});
}

// window_ is initialised before nameWidth_ because it is declared first, and the limit relies on
// that. On 80 columns the window spans 2 to 79 and is 78 wide, so names get at most 74; the pass
// column then falls on 78 and one system fits on 79.
TableView::TableView(int nameWidth)
    : window_{2, kDividerRow + 1, Scr_Columns() - 1, Scr_Rows() - 1},
      nameWidth_(std::clamp(nameWidth, kNarrowestNames, window_.width() - 4)) {}

// With the window's top at 9 the first row is 18, which leaves rows 10 to 17 for the eight
// characters of the headers. On a screen of 25 rows the window ends at 24, so seven areas are
// visible.
int TableView::firstRow() const { return window_.top + kHeaderRows + 1; }
int TableView::passColumn() const { return window_.left + nameWidth_ + 2; }
int TableView::visibleRows() const { return window_.bottom - firstRow() + 1; }
int TableView::visibleSystems() const { return window_.right - passColumn(); }

// The first visible system stands directly right of the pass column. Nothing is clipped here, so
// the column must be the pass column or lie between firstSystem() and lastSystem().
int TableView::ScreenColumn(const ForwardTable& table, int column) const {
    return passColumn() + (column == ForwardTable::kPassColumn ? 0 : column - table.firstSystem() + 1);
}

void TableView::ShiftNames(int by) { nameShift_ = std::clamp(nameShift_ + by, 0, kLargestShift); }

// The shift is a count of skipped characters and Str_Copy takes a position from 1, hence the added
// 1: a shift of 0 starts at the first character.
std::string TableView::ShownName(const std::string& name) const {
    return nameView_ ? Str_Copy(name, nameShift_ + 1, nameWidth_) : Str_Right(name, nameWidth_);
}

void TableView::Draw(const ForwardTable& table, bool checkMode) const {
    platform::Console& console = platform::TheConsole();
    console.Fill({window_.left, window_.top, window_.right, window_.bottom}, {});
    DrawInfoBox(table, checkMode);
    DrawHeaders(table);
    for (int index = 0; index < std::ssize(table.rows()); ++index) DrawRow(table, index);
    // Comes last, so that the cursor ends on the table's current cell whatever the writes before
    // it did.
    console.MoveCursor({ScreenColumn(table, table.cursorColumn()), firstRow() + table.cursorRow()});
}

void TableView::DrawInfoBox(const ForwardTable& table, bool checkMode) const {
    const ScreenRect box{window_.left, window_.top, passColumn() - 1, firstRow() - 1};
    const auto counted = [](TextId label, int count, int position) {
        // The label and its count fill 13 characters, so that "Pos: " starts at the 14th in both
        // lines.
        return Str_PadRight(Lang_SysText(label) + Str_LongToText(count), kPositionIndent - 1) +
               "Pos: " + Str_LongToWidth(position, 5);
    };
    Window_Frame(box, Lang_SysText(kInfoTitle));
    Window_Line(box, 1, counted(kAreaCountText, table.areaCount(), table.rowPosition()));
    Window_Line(box, 2, counted(kSystemCountText, table.systemCount(), table.cursorColumn()));
    Window_Line(box, 3, Lang_SysText(checkMode ? kCheckOnText : kCheckOffText));
    Window_Texts(box, 4, kFirstHintText, kLastHintText);
}

void TableView::DrawHeaders(const ForwardTable& table) const {
    const auto draw = [&](int column, std::string_view name) {
        int row = firstRow() - kHeaderRows;
        // Names run downwards, one character to a row. Fixing the width at eight makes each header
        // end directly above the first row of the table.
        for (const char c : Str_FixWidth(name, kHeaderRows)) {
            // Passes false for the cursor row, since headers belong to none; just the header of
            // the cursor's column lights up.
            Scr_WriteAt({&c, 1}, row++, ScreenColumn(table, column), ColumnAttr(table, column, false));
        }
    };
    draw(ForwardTable::kPassColumn, "**PASS**");
    for (int system = table.firstSystem(); system <= table.lastSystem(); ++system) {
        const XyRecord& column = table.systems()[system - 1];
        draw(system, Forward_IsFreeColumn(column) ? "#" : column.name);
    }
}

void TableView::DrawRow(const ForwardTable& table, int index) const {
    const ForwardRow& row = table.rows()[index];
    const bool atCursor = index == table.cursorRow();
    const auto draw = [&](int column, bool on) {
        Scr_WriteAt(on ? "X" : "-", firstRow() + index, ScreenColumn(table, column),
                    ColumnAttr(table, column, atCursor));
    };
    // The padding reaches up to the pass column, two cells beyond the name's own width, so the
    // highlighted bar has no gap.
    Scr_WriteAt(Str_PadRight(ShownName(row.name), passColumn() - window_.left), firstRow() + index, window_.left,
                Highlighted(kTextAttr, atCursor));
    draw(ForwardTable::kPassColumn, row.passThrough);
    for (int system = table.firstSystem(); system <= table.lastSystem(); ++system) {
        draw(system, row.forwarded[system - 1]);
    }
}

}  // namespace vlm
