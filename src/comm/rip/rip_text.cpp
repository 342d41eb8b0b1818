/*
 * Turns the caller's text stream into glyphs and fills on the picture. Write feeds each character
 * to the escape reader, and the action that comes back either draws through PutChar and DrawChar,
 * moves the cursor, fills rows or changes the attribute. The cursor is kept in cells of the whole
 * screen, while GotoXY adds the window's corner. Without graphics or with the window switched off
 * nothing is drawn, but the escape reader still follows the text.
 */
#include "comm/rip/rip_text.h"

#include <algorithm>

#include "comm/rip/rip_graphics.h"

namespace vlm {

void RipTool_DrawGlyph(platform::Picture& picture, platform::Pixel at, int foreground, int background,
                       const platform::GlyphRecord& glyph, const platform::GlyphLayout& layout) {
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            // The lowest bit is the leftmost pixel: x = 0 tests bit 0, and x = 9 tests bit 1 of
            // the byte that the layout names.
            const bool set = (glyph[layout.ByteOf({x, y})] & 1 << x % 8) != 0;
            picture.Put({at.x + x, at.y + y}, set ? foreground : background);
        }
    }
}

const platform::GlyphLayout& RipText::cell() const {
    return platform::kGlyphLayouts[static_cast<std::size_t>(window_.fontSize)];
}

void RipText::SetWindow(Window window, bool wrap) {
    // Done before the comparisons, since window_.fontSize indexes the layout table in cell().
    if (window.fontSize < 0 || window.fontSize >= std::ssize(platform::kGlyphLayouts)) window.fontSize = 0;
    if (window == Window{0, 0, 0, 0, window.fontSize}) {
        // window_ stays as it was, so cell() and fontSize() still answer for the last open window.
        active_ = false;
    } else if (window == window_ && active_) {
        // Only the wrapping changes. A window that was switched off does not come here but is
        // opened anew, with the cursor at home.
        wrap_ = wrap;
    } else {
        Open(window, wrap);
    }
}

void RipText::Reset() { Open({}, true); }

// Draws nothing: what the picture shows under the new window stays.
void RipText::Open(const Window& window, bool wrap) {
    window_ = window;
    wrap_ = wrap;
    active_ = true;
    attribute_ = kColorWhite;
    Home();
}

// Each cursor move except the step after a drawn character comes through here, so a wrap that was
// still due is cancelled by it.
void RipText::MoveTo(int column, int row) {
    cursor_ = {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
    rowFull_ = false;
}

void RipText::GotoXY(int column, int row) {
    if (active_) MoveTo(window_.left + column, window_.top + row);
}

// A move that would leave the window is dropped whole, not cut short: from column 78 of a window
// that ends at 79, five to the right stays at 78.
void RipText::MoveBy(int columns, int rows) {
    const int toColumn = column() + columns;
    const int toRow = row() + rows;
    if (toColumn >= window_.left && toColumn <= window_.right && toRow >= window_.top && toRow <= window_.bottom) {
        MoveTo(toColumn, toRow);
    }
}

// Fills from the given column to the window's right edge. In cells of 8 by 14, column 5 of row 2
// with a right edge of 79 gives the pixels 40, 28 to 639, 41.
void RipText::FillRows(int firstColumn, int firstRow, int lastRow, int color) {
    if (graphics_ == nullptr || !active_) return;
    const platform::GlyphLayout& size = cell();
    graphics_->canvas().picture().Fill({firstColumn * size.width, firstRow * size.height,
                                        (window_.right + 1) * size.width - 1, (lastRow + 1) * size.height - 1},
                                       color);
}

void RipText::Erase() {
    FillRows(window_.left, window_.top, window_.bottom, kColorBlack);
    GotoXY(0, 0);
}

void RipText::EraseEol() {
    FillRows(column(), row(), row(), kColorBlack);
    GotoXY(0, 0);
}

void RipText::WriteString(std::string_view text) {
    for (const char character : text) Write(character);
}

void RipText::Write(char character) {
    using enum EscapeAction::Kind;
    const EscapeAction action = escapes_.Feed(character);
    switch (action.kind) {
        case Character:
            // Without drawing the cursor does not advance either. PutChar relies on this check, as
            // DrawChar uses graphics_ untested.
            if (graphics_ != nullptr && active_) PutChar(character);
            break;
        case Position:
            GotoXY(action.column, action.row);
            break;
        case Move:
            MoveBy(action.column, action.row);
            break;
        case ClearWindow:
            FillRows(window_.left, window_.top, window_.bottom, background());
            break;
        case ClearToEnd:
            // Unlike EraseEol, this takes the background of the current attribute and leaves the
            // cursor where it is.
            FillRows(column(), row(), row(), background());
            break;
        case ClearRow:
            FillRows(window_.left, row(), row(), background());
            break;
        case Color:
            attribute_ = escapes_.attribute();
            break;
        case SaveCursor:
            savedCursor_ = cursor_;
            break;
        case RestoreCursor:
            MoveTo(savedCursor_.column, savedCursor_.row);
            break;
        case Nothing:
            break;
    }
}

void RipText::PutChar(char character) {
    const bool onBottomRow = row() == window_.bottom;
    switch (character) {
        case '\r':
            MoveTo(window_.left, row());
            break;
        case '\n':
            // On the bottom row a line feed does nothing, as the window does not scroll.
            if (!onBottomRow) MoveTo(column(), row() + 1);
            break;
        case '\b':
            if (column() != window_.left) MoveTo(column() - 1, row());
            break;
        case '\0':
        case '\a':
        case '\xFF':
            break;
        default:
            // The wrap waits for the next character. In a window of 80 columns the 80th character
            // leaves the cursor on column 79, and only the 81st goes to the next row. Without
            // wrapping, or on the bottom row, it overwrites the last column.
            if (rowFull_ && wrap_ && !onBottomRow) MoveTo(window_.left, row() + 1);
            DrawChar(character);
            rowFull_ = column() == window_.right;
            if (!rowFull_) ++cursor_.column;
    }
}

void RipText::DrawChar(char character) {
    constexpr std::size_t kTallCellMargin = 2;
    platform::Canvas& canvas = graphics_->canvas();
    const platform::GlyphLayout& layout = cell();
    // Starts as zeros, so the rows that the bitmap does not reach come out in the background
    // colour.
    platform::GlyphRecord glyph{};
    if (layout.width == platform::kBitmapSide) {
        // A bitmap row takes one byte. In a taller cell the bitmap starts two rows below the top.
        const std::size_t top = layout.offset + (layout.height > platform::kBitmapSide ? kTallCellMargin : 0);
        // Without the cast, codes above 127 could become negative indexes.
        std::ranges::copy(canvas.bitmapFont()[static_cast<std::uint8_t>(character)], &glyph[top]);
    } else {
        glyph = graphics_->LoadGlyph(character);
    }
    RipTool_DrawGlyph(canvas.picture(), {column() * layout.width, row() * layout.height}, Term_AttrFore(attribute_),
                      background(), glyph, layout);
}

}  // namespace vlm
