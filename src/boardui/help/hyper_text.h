// The viewer of help files, whose topics lead to each other through menu entries (docs/menus.md).
#pragma once

#include <string_view>

namespace vlm {

class Terminal;

// Shows topics between the two rows until the caller chooses an entry that leaves. An empty topic is "START".
// False, with a pending error or a log line, when the first topic cannot be shown.
bool HyperText_Show(Terminal& terminal, std::string_view helpFile, std::string_view startTopic, int topRow,
                    int bottomRow);

}  // namespace vlm
