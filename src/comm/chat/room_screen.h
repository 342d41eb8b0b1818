// The two parts of a chat channel's screen: what has been said, and what the member is typing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "comm/chat/room_file.h"
#include "comm/terminal/keys.h"

namespace vlm {

class Terminal;

// From row 2 down to `lastRow`.
class RoomHistory {
public:
    RoomHistory(Terminal& terminal, int lastRow) : terminal_(terminal), lastRow_(lastRow) {}

    void Draw();
    void ShowLine(const RoomLine& line);
    // Shows all of the lines at once, at the cost of older ones.
    void ShowPage(const std::vector<std::string>& page);

private:
    [[nodiscard]] int capacity() const;
    [[nodiscard]] int nextRow() const;
    void MakeRoom();
    void DropOldest(int count);

    Terminal& terminal_;
    int lastRow_;
    std::vector<std::string> lines_;
};

// Three rows that begin with the member's name.
class RoomInput {
public:
    static constexpr int kRows = 3;

    RoomInput(Terminal& terminal, int firstRow, std::string_view memberName);

    void ClearInput();
    void Draw();
    void PlaceCursor();
    void Edit(KeyCode key);
    // The name with all that follows it, and the same without the name.
    [[nodiscard]] std::string_view text() const { return text_; }
    [[nodiscard]] std::string_view typed() const { return text().substr(label_.size()); }

private:
    void Put(char c);

    Terminal& terminal_;
    int firstRow_;
    std::string label_;
    std::string text_;  // the rows, one after the other
    int cursor_ = 0;    // an index into it
};

}  // namespace vlm
