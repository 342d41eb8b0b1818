#pragma once

#include <cstddef>
#include <string>

namespace vlm {

class RipLocal;
struct RipCommand;

// Finds the RIPscrip commands in a stream of characters and draws them locally. All else, and whatever turns out to
// be no command, goes to the text window. It sends nothing.
class RipInterpreter {
public:
    explicit RipInterpreter(RipLocal& screen) : screen_(screen) {}

    // True when the character went into a command that is not complete yet.
    bool Interpret(char character);

private:
    enum class State { Idle, Introducer, Bar, Level, SubLevel, Arguments };

    void TrackLineStart(char character);
    bool ReadIdle(char character);
    bool ReadName(char character);
    bool ReadArgument(char character);
    bool Enter(State state);
    bool FlushAsText();
    void ResetCommand();
    void RestartWith(char character);

    RipLocal& screen_;
    State state_ = State::Idle;
    std::string buffer_;  // every character since the last command or text
    std::size_t argumentsStart_ = 0;
    int level_ = 0;
    const RipCommand* command_ = nullptr;
    bool lineStart_ = true;
    bool inCommandLine_ = false;  // its CR and LF are swallowed
    bool barSeen_ = false;
    bool escaped_ = false;  // by a backslash among the arguments
    char previous_ = 0;
};

}  // namespace vlm
