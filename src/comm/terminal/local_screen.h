#pragma once

#include <string_view>

#include "comm/terminal/colors.h"

namespace vlm {

// The copy of the caller's screen on the console. Columns and rows count from 1. The cursor may lie beyond the
// console, as a caller's screen may be the larger one; nothing is drawn there.
class LocalScreen {
public:
    LocalScreen();

    [[nodiscard]] int screenRows() const { return screenRows_; }
    // The last row that the session may use; the sysop's status lines lie below it.
    [[nodiscard]] int windowRows() const { return windowRows_; }
    [[nodiscard]] int columns() const { return columns_; }
    [[nodiscard]] TextAttr attribute() const { return attribute_; }

    // Takes no notice of control characters and never scrolls.
    void Write(std::string_view text);
    // Leaves the cursor alone and is never masked.
    void WriteAttrAt(std::string_view text, int column, int row, TextAttr attr) const;
    void GotoXY(int column, int row);
    void Clear();
    void SaveCursor();
    void RestoreCursor();
    [[nodiscard]] int WhereX() const { return column_; }
    [[nodiscard]] int WhereY() const { return row_; }
    // Whether the console's own cursor goes along.
    void SetCursorFollow(bool follow);

protected:
    ~LocalScreen() = default;

    [[nodiscard]] bool masked() const { return masked_; }
    void SetMasked(bool masked) { masked_ = masked; }
    void SetAttribute(TextAttr attr) { attribute_ = attr; }
    void ReserveStatusRows(int count) { windowRows_ = screenRows_ - count; }

    // Puts the cursor where no move can be aimed, until the next GotoXY.
    void LoseCursor();
    void LineFeed();
    void StepBack();
    void BlankToEndOfRow() const;
    void BlankRows(int first, int last) const;
    void ScrollRows(int top, int bottom, bool up) const;
    void ShiftRestOfRow(bool right) const;

private:
    [[nodiscard]] bool CursorInWindow() const;
    void ShowCursor() const;

    int screenRows_;
    int windowRows_;
    int columns_;
    bool cursorFollows_ = true;
    TextAttr attribute_ = kColorLightGray;
    bool masked_ = false;
    int column_ = 1;
    int row_ = 1;
    int savedColumn_ = 1;
    int savedRow_ = 1;
};

}  // namespace vlm
