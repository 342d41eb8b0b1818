// Calling the sysop to the console.
#pragma once

#include <string_view>

namespace vlm {

class Terminal;

// Pages for about 40 seconds. True when the sysop answered.
[[nodiscard]] bool Chat_PageSysop(Terminal& terminal, std::string_view callerName, std::string_view reason);

// The whole dialogue: checks the caller's right, the hours and the number of pages, asks for the reason on the row,
// pages and chats. A refusal is left as the pending error.
void Chat_CallSysop(Terminal& terminal, int row);

}  // namespace vlm
