// The sysop's screen and keyboard: a buffer of cells and a queue of keys.
//
// On a terminal, Print alone gives ordinary scrolling lines; from the first direct change of a cell
// on, the buffer owns the whole terminal and is painted while the program waits. Without a terminal
// the console is headless: Print goes to standard output as plain text, and keys come from standard
// input until it ends. Columns and rows count from 1.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace vlm::platform {

inline constexpr std::uint8_t kPlainAttribute = 0x07;

struct Cell {
    char character = ' ';
    std::uint8_t attribute = kPlainAttribute;  // foreground in bits 0-3, background in 4-6, blinking in 7
    bool operator==(const Cell&) const = default;
};

struct Point {
    int column = 1;
    int row = 1;
    bool operator==(const Point&) const = default;
};

// Both corners belong to it.
struct Rect {
    int left = 1;
    int top = 1;
    int right = 1;
    int bottom = 1;
    bool operator==(const Rect&) const = default;
};

enum class CursorShape { Hidden, Line, Block };

class Picture;
class Tty;

class Console {
public:
    Console();
    ~Console();

    // 80 columns and the terminal's rows (25 at least) at first.
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Also clears the screen and makes the window the whole of it.
    void Resize(int columns, int rows);

    // Outside the screen, cells read as blanks and writes are dropped.
    Cell At(Point at) const;
    void Put(Point at, Cell cell);
    void Fill(Rect area, Cell cell);
    // Moves the contents by that many columns to the right and rows down (negative: left, up).
    void Scroll(Rect area, int columns, int rows, Cell vacated);
    // The characters of a row, without the blanks at its end.
    std::string RowText(int row) const;

    // In screen coordinates, whatever the window.
    Point cursor() const { return cursor_; }
    void MoveCursor(Point to);
    CursorShape cursorShape() const { return cursorShape_; }
    void SetCursorShape(CursorShape shape);

    // Line output at the cursor. It wraps and scrolls inside the window, and obeys BEL, BS, CR, and
    // LF, which also returns to the window's left edge.
    void Print(std::string_view text, std::uint8_t attribute = kPlainAttribute);
    Rect window() const { return window_; }
    void SetWindow(Rect window);
    // For callers that draw their lines into cells themselves: the copy that a headless run prints.
    void PrintIfHeadless(std::string_view text);
    void Bell();

    // Shows the picture, stretched over the whole terminal, in place of the cells; null shows the cells again.
    // Call it again when the picture has changed.
    void ShowPicture(const Picture* picture);
    const Picture* picture() const { return picture_; }
    // The bottom right cell of the terminal, or of the buffer when there is none.
    Point TerminalSize() const;

    bool HasKey();
    std::optional<Key> PeekKey();
    // Never waits; see WaitForEvent.
    std::optional<Key> TakeKey();
    void PushKey(Key key);
    // True when no key can ever come again, so that a prompt need not wait for one.
    bool InputEnded();

    void EnableMouse(bool on);
    std::optional<MouseEvent> TakeMouseEvent();
    void PushMouseEvent(MouseEvent event);

    // True when a person can see the screen and type.
    bool HasTerminal() const;
    // True from the first direct change of a cell on a terminal until Release.
    bool OwnsTerminal() const;
    // Leaves standard input and output alone from now on: they are a caller's line.
    void Silence();
    bool isSilent() const { return !tty_; }
    // Paints now. Waiting does that too.
    void Refresh();
    // Gives the terminal back as it was found, for a child or for good. The next use takes it again.
    void Release();

private:
    friend class Tty;
    std::size_t IndexOf(Point at) const;
    bool Contains(Point at) const;
    Rect Clip(Rect area) const;
    void Shift(Rect area, int columns, int rows, Cell vacated);
    void NewLine(std::uint8_t attribute);
    void Changed();

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    Point cursor_;
    CursorShape cursorShape_ = CursorShape::Line;
    Rect window_;
    const Picture* picture_ = nullptr;
    std::deque<Key> keys_;
    std::deque<MouseEvent> mouseEvents_;
    std::unique_ptr<Tty> tty_;
};

Console& TheConsole();

}  // namespace vlm::platform
