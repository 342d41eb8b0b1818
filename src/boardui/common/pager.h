#pragma once

#include <string_view>

namespace vlm {

class Terminal;

// Whose text a file holds: the sysop's may steer the terminal, one that holds outside text is only shown.
enum class PagedText : bool { Sysop, Outside };

// Shows a text file page by page. A missing file shows nothing.
void Pager_ShowTextFile(Terminal& terminal, std::string_view path, PagedText kind = PagedText::Sysop);

}  // namespace vlm
