#pragma once

#include <string>
#include <vector>

#include "comm/terminal/colors.h"

namespace vlm {

struct EscapeAction {
    enum class Kind {
        Nothing,
        Character,
        Position,
        Move,
        ClearWindow,
        ClearToEnd,
        ClearRow,
        Color,
        SaveCursor,
        RestoreCursor
    };
    Kind kind = Kind::Nothing;
    // A position counts from 0 at the window's corner; a move is a distance.
    int column = 0;
    int row = 0;
};

// Reads the ANSI sequences that a RIP text window obeys, which are fewer than an ANSI terminal's.
class EscapeReader {
public:
    [[nodiscard]] EscapeAction Feed(char character);
    // The outcome of the colour sequences so far.
    [[nodiscard]] TextAttr attribute() const { return attribute_; }

private:
    enum class State { Text, Escape, Parameters, Separator };

    [[nodiscard]] EscapeAction FeedParameter(char character);
    [[nodiscard]] EscapeAction Decode(char final);
    [[nodiscard]] int Parameter(std::size_t index, int emptyFirst = 1) const;
    void ApplyColor(int code);

    State state_ = State::Text;
    std::vector<std::string> parameters_;
    TextAttr attribute_ = kColorLightGray;
    bool reverse_ = false;
    bool bold_ = false;
    bool blink_ = false;
    bool invisible_ = false;
};

}  // namespace vlm
