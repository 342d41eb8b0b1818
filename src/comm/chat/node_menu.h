// Who is online, and the menu from which a caller reaches them.
#pragma once

namespace vlm {

class Terminal;

// Fills the caller's screen from row 4 to the last row but one.
void Chat_ShowPorts(Terminal& terminal);

// Runs until the caller leaves it with Esc.
void Chat_NodeMenu(Terminal& terminal);

}  // namespace vlm
