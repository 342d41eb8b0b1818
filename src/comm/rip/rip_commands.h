// The RIPscrip commands that the interpreter knows, and how each reads its arguments.
#pragma once

#include <cstddef>
#include <string_view>

namespace vlm {

class RipLocal;

struct RipCommand {
    enum class Form {
        Bare,    // no arguments
        Fixed,   // `length` characters
        Points,  // a count, and as many points
        Text,    // up to the end of the line or the next command
    };

    int level;
    char letter;
    Form form;
    std::size_t length;
    // `arguments` is all that follows the letter, and may be too short.
    void (*draw)(RipLocal& screen, std::string_view arguments);
};

// Null for an unknown one.
[[nodiscard]] const RipCommand* Rip_FindCommand(int level, char letter);

}  // namespace vlm
