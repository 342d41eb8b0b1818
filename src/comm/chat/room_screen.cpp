/*
 * Draws what has been said in a channel and edits the line being typed, with a copy of both in
 * memory so that either can be drawn again. The history holds one string per screen row, so the
 * number of strings gives the row to write next. The input is one string of three rows laid end to
 * end, with a cursor that is an index into it. Both parts share the terminal's single cursor, so
 * each sets a position before it writes.
 */
#include "comm/chat/room_screen.h"

#include <algorithm>

#include "comm/terminal/terminal.h"
#include "foundation/records/user_rec.h"

namespace vlm {
namespace {

constexpr int kFirstHistoryRow = 2;
// The longest line of a room takes this many rows.
constexpr int kRowsPerLine = 4;
constexpr int kScrollStep = 5;
constexpr int kInputCells = RoomInput::kRows * kTerminalColumns;

// The length of the speaker's name with its colon, 0 for none.
std::size_t SpeakerLength(const RoomLine& line, std::string_view text) {
    const std::size_t colon = text.find(':');
    // "Al: hi" gives 3. "A: hi" gives 0, since the colon must have at least two characters before
    // it.
    return line.kind == RoomLine::Kind::ToAll && colon != std::string_view::npos && colon >= 2 ? colon + 1 : 0;
}

}  // namespace

int RoomHistory::capacity() const { return lastRow_ - kFirstHistoryRow + 1; }

int RoomHistory::nextRow() const { return kFirstHistoryRow + static_cast<int>(lines_.size()); }

void RoomHistory::Draw() {
    terminal_.UseColors(ColorRole::Normal);
    int row = kFirstHistoryRow;
    for (const std::string& text : lines_) terminal_.WriteAt(1, row++, text);
}

void RoomHistory::DropOldest(int count) {
    // A negative count drops nothing and one that is too large drops all, so callers may pass a
    // plain difference.
    lines_.erase(lines_.begin(), lines_.begin() + std::clamp(count, 0, static_cast<int>(lines_.size())));
}

void RoomHistory::MakeRoom() {
    // With lastRow 20 there are 19 rows, so room is made once 15 are in use, and one round of
    // scrolling leaves 10. The test for an empty list ends the loop even where the area is too low
    // for a whole line.
    while (!lines_.empty() && std::ssize(lines_) + kRowsPerLine >= capacity()) {
        terminal_.UseColors(ColorRole::Normal);
        if (terminal_.session().user().scrollText) {
            for (int step = 0; step < kScrollStep; ++step) {
                terminal_.ScrollArea(kFirstHistoryRow, lastRow_, ScrollDirection::Up);
            }
            // Must match the rows scrolled above, or nextRow would no longer point below the last
            // text.
            DropOldest(kScrollStep);
        } else {
            terminal_.ClearLines(kFirstHistoryRow, lastRow_);
            lines_.clear();
        }
    }
}

void RoomHistory::ShowLine(const RoomLine& line) {
    MakeRoom();
    const std::string text = terminal_.Harmless(Str_Trim(line.text));
    // At 80 columns a text of 200 characters becomes rows of 80, 80 and 40. The push at the end of
    // each round is what moves nextRow on.
    for (std::size_t start = 0; start < text.size(); start += kTerminalColumns) {
        const std::string piece = text.substr(start, kTerminalColumns);
        const std::size_t speaker = start == 0 ? SpeakerLength(line, piece) : 0;
        terminal_.GotoXY(1, nextRow());
        if (speaker > 0) {
            terminal_.UseColors(ColorRole::Emphasis, ColorRole::NormalBack);
            terminal_.Write(piece.substr(0, speaker));
        }
        if (line.kind == RoomLine::Kind::ToAll) {
            terminal_.UseColors(ColorRole::Normal);
        } else {
            terminal_.SetColor(terminal_.color(ColorRole::NormalBack), kColorCyan);
        }
        terminal_.Write(piece.substr(speaker));
        lines_.push_back(piece);
    }
    terminal_.UseColors(ColorRole::Normal);
}

void RoomHistory::ShowPage(const std::vector<std::string>& page) {
    for (const std::string& text : page) lines_.push_back(Str_Left(text, kTerminalColumns));
    // A page longer than the area loses its own first lines too.
    DropOldest(static_cast<int>(lines_.size()) - capacity());
    terminal_.UseColors(ColorRole::Normal);
    terminal_.ClearLines(kFirstHistoryRow, lastRow_);
    Draw();
}

RoomInput::RoomInput(Terminal& terminal, int firstRow, std::string_view memberName)
    : terminal_(terminal), firstRow_(firstRow), label_(std::string(memberName) + ": ") {
    ClearInput();
}

void RoomInput::ClearInput() {
    text_ = Str_PadRight(label_, kInputCells);
    cursor_ = static_cast<int>(label_.size());
}

void RoomInput::Draw() {
    terminal_.UseColors(ColorRole::Normal);
    for (int line = 0; line < kRows; ++line) {
        terminal_.WriteLineAt(1, firstRow_ + line,
                              Str_TrimRight(Str_Copy(text_, line * kTerminalColumns + 1, kTerminalColumns)));
    }
    PlaceCursor();
}

void RoomInput::PlaceCursor() {
    // At 80 columns index 85 is column 6 of the second row.
    terminal_.GotoXY(cursor_ % kTerminalColumns + 1, firstRow_ + cursor_ / kTerminalColumns);
}

void RoomInput::Edit(KeyCode key) {
    const int column = cursor_ % kTerminalColumns + 1;
    const int start = static_cast<int>(label_.size());
    // Up may carry the cursor into the name. Backspace and typing therefore compare it with start,
    // which keeps the label whole.
    if (key == kKeyUp && cursor_ >= kTerminalColumns) {
        cursor_ -= kTerminalColumns;
    } else if (key == kKeyDown && cursor_ + kTerminalColumns < kInputCells) {
        cursor_ += kTerminalColumns;
    } else if (key == kKeyLeft && column > 1) {
        --cursor_;
    } else if (key == kKeyRight && column < kTerminalColumns) {
        ++cursor_;
    } else if (key == kKeyBackspace && cursor_ > start) {
        --cursor_;
        // The cell is blanked, and those to its right stay where they are.
        Put(' ');
    } else if (Term_IsPrintable(key) && cursor_ >= start && cursor_ < kInputCells - 1) {
        // Typing replaces the cell under the cursor. The last cell is left out, so cursor_ is
        // still a valid index after the step.
        Put(static_cast<char>(key));
        ++cursor_;
    }
    PlaceCursor();
}

void RoomInput::Put(char c) {
    text_[static_cast<std::size_t>(cursor_)] = c;
    PlaceCursor();
    terminal_.Write({&c, 1});
}

}  // namespace vlm
