#pragma once

#include <string_view>

namespace vlm {

class Terminal;

// Lets the caller edit a text file: with the sysop's EDITOR.BAT (#EDITOR.BAT on a remote line) if there
// is one, else with the full-screen editor. True when the file exists afterwards.
bool Edit_TextFile(Terminal& terminal, std::string_view path);

}  // namespace vlm
