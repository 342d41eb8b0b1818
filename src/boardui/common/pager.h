#pragma once

#include <string_view>

namespace vlm {

class Terminal;

// Shows a text file page by page. A missing file shows nothing.
void Pager_ShowTextFile(Terminal& terminal, std::string_view path);

}  // namespace vlm
