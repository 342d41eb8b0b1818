// Who is online, and the menu from which a caller reaches them.
#pragma once

#include "foundation/lang/text_id.h"

namespace vlm {

class Terminal;

// Clears the screen and draws the title and the column heads of the list.
void Chat_DrawPortsFrame(Terminal& terminal, TextId title);

// Fills the caller's screen from row 4 to the last row but one.
void Chat_ShowPorts(Terminal& terminal);

// Runs until the caller leaves it with Esc.
void Chat_NodeMenu(Terminal& terminal);

}  // namespace vlm
