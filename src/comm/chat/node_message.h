// One-line messages to the caller of another port.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

struct Board;
class Terminal;

// The file in which a port's messages gather, one per line.
[[nodiscard]] std::string NodeMsg_FileName(const Board& board, int port);

// Adds the line as a whole, whoever else is writing. False when it was not written.
[[nodiscard]] bool NodeMsg_Append(const Board& board, std::string_view sender, int targetPort, std::string_view text);

// Asks on the row for the port when it is 0 and for the text when it is empty, and reports the outcome there.
void Chat_SendNodeMsg(Terminal& terminal, int port, std::string_view text, int row);

}  // namespace vlm
