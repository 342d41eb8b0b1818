/*
 * Prompts on standard error and reads one line of standard input, with the terminal's echo
 * switched off meanwhile if the input is a terminal.
 */
#include "platform/secret.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "platform/codepage.h"

namespace vlm::platform {

std::optional<std::string> AskSecret(std::string_view prompt) {
    termios before{};
    const bool isTerminal = tcgetattr(STDIN_FILENO, &before) == 0;
    if (isTerminal) {
        termios silent = before;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::cerr << prompt << std::flush;
    std::string line;
    const bool answered = static_cast<bool>(std::getline(std::cin, line));
    // The user's Enter was not echoed either, so the line is ended here.
    std::cerr << '\n';
    if (isTerminal) tcsetattr(STDIN_FILENO, TCSANOW, &before);
    return answered ? Utf8ToCp437(line) : std::nullopt;
}

}  // namespace vlm::platform
