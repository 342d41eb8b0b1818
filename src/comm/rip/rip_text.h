#pragma once

#include <cstdint>
#include <string_view>

#include "comm/rip/escape_reader.h"
#include "platform/fonts.h"
#include "platform/picture.h"

namespace vlm {

class RipGraphics;

// The text window of a RIP screen: cells on the picture, into which the caller's ordinary text goes. It never
// scrolls. Columns and rows count from 0.
class RipText {
public:
    struct Window {
        int left = 0;
        int top = 0;
        int right = 79;
        int bottom = 42;
        int fontSize = 0;  // which of the glyph layouts gives its cells
        bool operator==(const Window&) const = default;
    };

    // Without graphics it draws nothing.
    explicit RipText(RipGraphics* graphics) : graphics_(graphics) {}

    // Four corners of 0 switch it off. The window that it already has keeps its cursor.
    void SetWindow(Window window, bool wrap);
    void Reset();
    [[nodiscard]] int fontSize() const { return window_.fontSize; }
    [[nodiscard]] const platform::GlyphLayout& cell() const;

    // On the screen, whatever the window.
    [[nodiscard]] int column() const { return cursor_.column; }
    [[nodiscard]] int row() const { return cursor_.row; }
    // From the window's corner, and not kept inside it.
    void GotoXY(int column, int row);
    void Home() { MoveTo(window_.left, window_.top); }

    // Both erase in colour 0 and then go home.
    void Erase();
    void EraseEol();

    // Obeys ANSI sequences.
    void Write(char character);
    void WriteString(std::string_view text);

private:
    struct Cursor {
        std::uint8_t column = 0;
        std::uint8_t row = 0;
    };

    void Open(const Window& window, bool wrap);
    void MoveTo(int column, int row);
    void MoveBy(int columns, int rows);
    void PutChar(char character);
    void DrawChar(char character);
    void FillRows(int firstColumn, int firstRow, int lastRow, int color);
    [[nodiscard]] int background() const { return attribute_ >> 4; }

    RipGraphics* graphics_;
    EscapeReader escapes_;
    Window window_;
    bool wrap_ = true;
    bool active_ = true;
    TextAttr attribute_ = kColorWhite;
    Cursor cursor_;
    Cursor savedCursor_;
    bool rowFull_ = false;  // the cursor stays on the last column that it has just written
};

// Paints the whole cell.
void RipTool_DrawGlyph(platform::Picture& picture, platform::Pixel at, int foreground, int background,
                       const platform::GlyphRecord& glyph, const platform::GlyphLayout& layout);

}  // namespace vlm
