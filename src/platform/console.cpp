/*
 * Keeps the sysop's screen as a buffer of cells, with queues for keys and mouse events, and passes
 * changes on to a Tty if there is one. Without it the buffer works the same but shows nothing.
 * Direct changes of cells are reported through Changed, while Print updates the cells itself and
 * hands its text to the Tty as lines. Key queries pump the event loop when the queue is empty, and
 * a static object releases the terminal when the program ends.
 */
#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/never_destroyed.h"
#include "platform/process.h"
#include "platform/tty.h"

namespace vlm::platform {
namespace {

constexpr int kStandardColumns = 80;
constexpr int kFewestRows = 25;
constexpr int kMostRows = 100;
constexpr int kLargestSide = 255;

bool IsStandardOutput(const std::string& device) {
    // Compares device numbers and not paths, so another name for the same device is recognised
    // too. The number has this meaning only for device files, hence S_ISCHR.
    struct stat named {};
    struct stat output {};
    return ::stat(device.c_str(), &named) == 0 && S_ISCHR(named.st_mode) && ::fstat(STDOUT_FILENO, &output) == 0 &&
           named.st_rdev == output.st_rdev;
}

// Also true in a program that was lent its own port's line, such as the mailer in an event.
bool StandardStreamsAreALine() {
    // Looks at VLM_COM1 to VLM_COM8. A value of "-" is enough by itself; others are compared as
    // host paths.
    for (char com = '1'; com <= '8'; ++com) {
        const std::string device = GetEnv(std::string("VLM_COM") + com);
        if (device == "-" || IsStandardOutput(Cp437ToUtf8(device))) return true;
    }
    return false;
}

template <typename T>
std::optional<T> TakeFirst(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    const T first = queue.front();
    queue.pop_front();
    return first;
}

}  // namespace

Console::Console() {
    const bool silent = StandardStreamsAreALine();
    // A terminal of 24 rows gives 25, one of 120 gives 100. The buffer must have its size before
    // the Tty is given this console.
    Resize(kStandardColumns, silent ? kFewestRows : std::clamp(Tty::Size().row, kFewestRows, kMostRows));
    if (!silent) tty_ = std::make_unique<Tty>(*this);
}

// Defined here because the unique_ptr needs the complete type Tty to destroy it, and the header
// only declares it.
Console::~Console() = default;

void Console::Resize(int columns, int rows) {
    columns_ = std::clamp(columns, 1, kLargestSide);
    rows_ = std::clamp(rows, 1, kLargestSide);
    // The index of the last cell plus one is the size: for 80 by 25, 24 * 80 + 80 - 1 + 1 = 2000.
    // It depends on columns_ and rows_ being set above.
    cells_.assign(IndexOf({columns_, rows_}) + 1, {});
    window_ = {1, 1, columns_, rows_};
    MoveCursor({});
}

// Does not check its argument; a point outside must be ruled out by Contains, Clip or clamping
// first.
std::size_t Console::IndexOf(Point at) const {
    return static_cast<std::size_t>((at.row - 1) * columns_ + at.column - 1);
}

bool Console::Contains(Point at) const {
    return at.column >= 1 && at.column <= columns_ && at.row >= 1 && at.row <= rows_;
}

// An area wholly outside comes back with an edge beyond its opposite one. Shift then does nothing,
// and SetWindow keeps the old window.
Rect Console::Clip(Rect area) const {
    return {std::max(area.left, 1), std::max(area.top, 1), std::min(area.right, columns_),
            std::min(area.bottom, rows_)};
}

void Console::Changed() {
    if (tty_) tty_->CellsChanged();
}

Cell Console::At(Point at) const { return Contains(at) ? cells_[IndexOf(at)] : Cell(); }

void Console::Put(Point at, Cell cell) {
    if (!Contains(at)) return;
    cells_[IndexOf(at)] = cell;
    Changed();
}

// A scroll by the full height: no row has a source inside the area, so Shift blanks them all.
void Console::Fill(Rect area, Cell cell) { Scroll(area, 0, rows_, cell); }

void Console::Scroll(Rect area, int columns, int rows, Cell vacated) {
    // A larger distance would clear the area just the same; the limit keeps the sums and negations
    // in Shift within range.
    Shift(Clip(area), std::clamp(columns, -columns_, columns_), std::clamp(rows, -rows_, rows_), vacated);
    Changed();
}

void Console::Shift(Rect area, int columns, int rows, Cell vacated) {
    const int width = area.right - area.left + 1;
    for (int i = 0; width > 0 && i <= area.bottom - area.top; ++i) {
        // Goes against the direction of the move, so that a row is read before it is overwritten:
        // when the contents move down, the bottom row is written first.
        const int row = rows > 0 ? area.bottom - i : area.top + i;
        Cell* const line = &cells_[IndexOf({area.left, row})];
        // The row that should come here lies outside the area, or the sideways move leaves nothing
        // of it.
        if (row - rows < area.top || row - rows > area.bottom || std::abs(columns) >= width) {
            std::fill_n(line, width, vacated);
            continue;
        }
        if (rows != 0) std::copy_n(&cells_[IndexOf({area.left, row - rows})], width, line);
        // shift_right returns where the moved cells begin, shift_left where they end; the rest is
        // vacated. With width 5 and columns -2, cells 3 to 5 move to 1 to 3, and 4 and 5 are
        // filled.
        if (columns > 0) std::fill(line, std::shift_right(line, line + width, columns), vacated);
        if (columns < 0) std::fill(std::shift_left(line, line + width, -columns), line + width, vacated);
    }
}

std::string Console::RowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += At({column, row}).character;
    // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void Console::MoveCursor(Point to) {
    cursor_ = {std::clamp(to.column, 1, columns_), std::clamp(to.row, 1, rows_)};
    if (tty_) tty_->CursorChanged();
}

void Console::SetCursorShape(CursorShape shape) {
    cursorShape_ = shape;
    if (tty_) tty_->CursorChanged();
}

void Console::SetWindow(Rect window) {
    window = Clip(window);
    if (window.left <= window.right && window.top <= window.bottom) window_ = window;
}

void Console::NewLine(std::uint8_t attribute) {
    cursor_.column = window_.left;
    if (cursor_.row < window_.bottom) {
        ++cursor_.row;
    } else {
        // Shift and not Scroll, which would report a direct change of cells; a terminal that has
        // only seen Print is to keep its ordinary scrolling lines.
        Shift(window_, 0, -1, {' ', attribute});
    }
}

void Console::Print(std::string_view text, std::uint8_t attribute) {
    for (const char c : text) {
        if (c == '\n') {
            NewLine(attribute);
        } else if (c == '\r') {
            cursor_.column = window_.left;
        } else if (c == '\b') {
            // Only moves the cursor; the character there stays until it is overwritten.
            cursor_.column = std::max(cursor_.column - 1, window_.left);
        } else if (c == '\a') {
            Bell();
        } else {
            // Needs no check: MoveCursor clamps to the screen, and the window lies within it.
            cells_[IndexOf(cursor_)] = {c, attribute};
            // Wraps as soon as the last column is filled, so in a window three wide "abc\n" moves
            // down two rows.
            if (++cursor_.column > window_.right) NewLine(attribute);
        }
    }
    if (tty_) tty_->PrintLines(text, attribute);
}

void Console::PrintIfHeadless(std::string_view text) {
    if (tty_ && !tty_->isVisible()) tty_->PrintLines(text, kPlainAttribute);
}

void Console::Bell() {
    if (tty_) tty_->Bell();
}

void Console::ShowPicture(const Picture* picture) {
    // Only the pointer is kept, so the picture must live until another or null replaces it.
    picture_ = picture;
    // Taking a picture away counts as a change only if the terminal is already owned; otherwise
    // null would take it over for nothing.
    if (picture != nullptr || OwnsTerminal()) Changed();
}

Point Console::TerminalSize() const { return tty_ && tty_->isVisible() ? Tty::Size() : Point{columns_, rows_}; }

bool Console::HasKey() {
    if (tty_) tty_->WantKeys();
    // Waiting keys are answered without a pump. With an empty queue, a caller that polls in a loop
    // still keeps the event sources served.
    if (keys_.empty()) PumpIfDue();
    return !keys_.empty();
}

std::optional<Key> Console::PeekKey() { return HasKey() ? std::optional(keys_.front()) : std::nullopt; }

std::optional<Key> Console::TakeKey() { return HasKey() ? TakeFirst(keys_) : std::nullopt; }

void Console::PushKey(Key key) { keys_.push_back(key); }

// HasKey comes first, since its pump may still bring a key. Without a Tty, input has ended as soon
// as the queue is empty.
bool Console::InputEnded() { return !HasKey() && (!tty_ || tty_->inputEnded()); }

void Console::EnableMouse(bool on) {
    // Events from before the switch are dropped, whether it goes on or off.
    mouseEvents_.clear();
    if (tty_) tty_->EnableMouse(on);
}

std::optional<MouseEvent> Console::TakeMouseEvent() {
    // Called for its pump; whether there is a key does not matter here.
    HasKey();
    return TakeFirst(mouseEvents_);
}

void Console::PushMouseEvent(MouseEvent event) { mouseEvents_.push_back(event); }

bool Console::HasTerminal() const { return tty_ && tty_->isInteractive(); }

// Nothing here makes a new Tty, so this holds for the rest of the program.
void Console::Silence() { tty_.reset(); }

void Console::Refresh() {
    if (tty_) tty_->Paint();
}

bool Console::OwnsTerminal() const { return tty_ && tty_->isFullScreen(); }

void Console::Release() {
    if (tty_) tty_->Release();
}

Console& TheConsole() {
    static NeverDestroyed<Console> console;
    return *console;
}

namespace {

// Made before any other static object of the program, and so destroyed after all of them.
struct TerminalRestorer {
    ~TerminalRestorer() { TheConsole().Release(); }
};
// 101 is the first priority that the compiler leaves to programs; lower ones are reserved.
[[gnu::init_priority(101)]] const TerminalRestorer kRestorer;

}  // namespace

}  // namespace vlm::platform
