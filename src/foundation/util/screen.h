// Drawing on the local text screen. Rows and columns count from 1; whatever falls outside the screen is dropped.
// Nothing here moves the cursor.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vlm {

// The corners are part of it.
struct ScreenRect {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool operator==(const ScreenRect&) const = default;
};

struct SavedRect {
    ScreenRect rect;
    std::vector<std::uint16_t> cells;  // row by row; the attribute is the high byte
};

[[nodiscard]] int Scr_Columns();
[[nodiscard]] int Scr_Rows();

// 80 columns and 50 rows.
inline constexpr int kSmallFontMode = 3 + 256;

// Chooses the screen's size by the number of a video mode; the screen is cleared and the window is all of it.
void Scr_SetMode(int videoMode);
// Whether the terminal shows every row and column of the mode. Without a terminal, every mode fits.
[[nodiscard]] bool Scr_ModeFits(int videoMode);

// Confines the console's running output. The drawing functions below ignore the window.
void Scr_Window(const ScreenRect& rect);
void Scr_FullWindow();

// A long text goes on in the next row.
void Scr_WriteAt(std::string_view text, int row, int column, std::uint8_t attr);
// Padded with blanks to the right edge.
void Scr_WriteLine(std::string_view text, int row, int column, std::uint8_t attr);
// Characters alone, or attributes alone.
void Scr_WriteChars(std::string_view text, int row, int column);
void Scr_SetAttr(int count, int row, int column, std::uint8_t attr);
// Every cell blank, with attribute 0.
void Scr_Clear();

// A box with an empty inside and the title centred on its top edge.
void Scr_DrawFrame(const ScreenRect& rect, std::uint8_t frameAttr, std::uint8_t titleAttr, std::string_view title);

[[nodiscard]] SavedRect Scr_SaveRect(const ScreenRect& rect);
void Scr_RestoreRect(const SavedRect& saved);

[[nodiscard]] bool ScrollLockOn();

// Text in braces is drawn in `braceAttr`, without the braces; the rest of the row is blanked.
void StatusLine_WriteParts(std::string_view text, int row, int column, std::uint8_t attr, std::uint8_t braceAttr);
// The same on the last row, white and yellow on blue.
void StatusLine_Show(std::string_view text);

}  // namespace vlm
