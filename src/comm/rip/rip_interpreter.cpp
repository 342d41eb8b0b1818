/*
 * Separates RIP commands from plain text, one character at a time. Interpret adds the character to
 * buffer_, lets TrackLineStart update lineStart_, and only then calls the reader for the current
 * state, since the readers rely on that flag. ReadIdle waits for an introducer, ReadName takes the
 * level and letter, and ReadArgument draws the command once its form is satisfied. Whatever fails
 * on the way is written to the text window with its introducer.
 */
#include "comm/rip/rip_interpreter.h"

#include <string_view>
#include <utility>

#include "comm/rip/rip_commands.h"
#include "comm/rip/rip_local.h"
#include "comm/rip/rip_tools.h"

namespace vlm {
namespace {

constexpr std::size_t kCountLength = 2;
constexpr std::size_t kPointLength = 4;
// Sets the limit for any command: 5 + 2 + 512 * 4 = 2055 characters.
constexpr std::size_t kMaxPoints = 512;
// The longest command is a polygon. What grows beyond it is taken for text.
constexpr std::size_t kMaxCommand = std::string_view("!|11P").size() + kCountLength + kMaxPoints * kPointLength;

bool IsCommandLetter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           std::string_view("\x1B#*=>@").find(character) != std::string_view::npos;
}

bool IsLineEnd(char character) { return character == '\r' || character == '\n'; }

std::size_t ArgumentLength(const RipCommand& command, std::string_view arguments) {
    if (command.form == RipCommand::Form::Fixed) return command.length;
    // "03" gives 2 + 4 * 3 = 14. While only the first digit is there the sum is even, and so
    // cannot match the one character.
    return kCountLength + kPointLength * static_cast<std::size_t>(RipTool_MegaVal2(arguments));
}

}  // namespace

bool RipInterpreter::Interpret(char character) {
    buffer_ += character;
    TrackLineStart(character);
    if (state_ == State::Idle) return ReadIdle(character);
    return state_ == State::Arguments ? ReadArgument(character) : ReadName(character);
}

// An escaped CR does not start a line, and LF changes nothing, so CR LF works like CR. The
// previous character is needed for '!' because FlushAsText clears lineStart_ after each piece of
// text, the line end included.
void RipInterpreter::TrackLineStart(char character) {
    const char previous = std::exchange(previous_, character);
    if (character == '\r') {
        lineStart_ = lineStart_ || !escaped_;
    } else if (character == '!') {
        // Our own commands follow a bare CR.
        lineStart_ = lineStart_ || (!inCommandLine_ && IsLineEnd(previous));
    } else if (character != '\n') {
        lineStart_ = false;
    }
}

bool RipInterpreter::ReadIdle(char character) {
    if (!lineStart_) {
        if (character == '\x01' || character == '\x02') return Enter(State::Introducer);
        return character == '|' ? Enter(State::Bar) : FlushAsText();
    }
    if (character == '!') return Enter(State::Introducer);
    if (!inCommandLine_) return FlushAsText();
    // Only CR or LF gets here. CR keeps the command line open for the LF that may follow, which
    // closes it.
    buffer_.pop_back();
    inCommandLine_ = character != '\n';
    return false;
}

bool RipInterpreter::ReadName(char character) {
    inCommandLine_ = true;
    if (state_ == State::Introducer) return character == '|' ? Enter(State::Bar) : FlushAsText();
    if (character >= '1' && character <= '9' && state_ != State::SubLevel) {
        // The second digit is accepted but not kept; a third one makes it all text.
        if (state_ == State::Level) return Enter(State::SubLevel);
        level_ = character - '0';
        return Enter(State::Level);
    }
    if (!IsCommandLetter(character)) return FlushAsText();
    // Null for an unknown letter, which ReadArgument turns into text at the next character.
    command_ = Rip_FindCommand(level_, character);
    argumentsStart_ = buffer_.size();
    return Enter(State::Arguments);
}

bool RipInterpreter::ReadArgument(char character) {
    // Must precede the update of escaped_, which still tells about the previous character here.
    barSeen_ = barSeen_ || (character == '|' && !escaped_);
    escaped_ = character == '\\' && !escaped_;
    if (command_ == nullptr || buffer_.size() > kMaxCommand) return FlushAsText();

    using enum RipCommand::Form;
    const std::string_view arguments = std::string_view(buffer_).substr(argumentsStart_);
    if (command_->form == Bare || (command_->form == Text && (lineStart_ || barSeen_))) {
        // The character that ends the command is not an argument, so it is cut off and starts
        // afresh in RestartWith.
        command_->draw(screen_, arguments.substr(0, arguments.size() - 1));
        RestartWith(character);
        return false;
    }
    if (command_->form != Text && arguments.size() == ArgumentLength(*command_, arguments)) {
        command_->draw(screen_, arguments);
        ResetCommand();
        return false;
    }
    return !lineStart_ && !barSeen_;
}

bool RipInterpreter::Enter(State state) {
    state_ = state;
    return true;
}

bool RipInterpreter::FlushAsText() {
    screen_.text().WriteString(buffer_);
    ResetCommand();
    return false;
}

void RipInterpreter::ResetCommand() {
    buffer_.clear();
    level_ = 0;
    command_ = nullptr;
    // Has to come before barSeen_ is cleared: a bar that ended the command already opens the next.
    state_ = barSeen_ ? State::Bar : State::Idle;
    lineStart_ = barSeen_ = escaped_ = false;
}

void RipInterpreter::RestartWith(char character) {
    ResetCommand();
    // ResetCommand has cleared the flag, and a CR must count as a line start though it is not kept
    // as text.
    lineStart_ = character == '\r';
    if (!lineStart_) buffer_ = character;
}

}  // namespace vlm
