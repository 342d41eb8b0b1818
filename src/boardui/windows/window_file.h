// Menus that the sysop describes in a text file (docs/menus.md).
#pragma once

#include <memory>
#include <string>

#include "boardui/windows/menu_win.h"

namespace vlm {

// The file's own WINDOW and START lines replace the rows and the start.
struct WindowFileRequest {
    std::string fileName;
    std::string cacheName;  // in the temporary directory; empty: the one that the file names
    int top = 0;
    int bottom = 0;
    MenuPlace start;
};

// Null when there is no such file, or it has no INIT line. A window that comes from its cache is not drawn.
[[nodiscard]] std::unique_ptr<MenuWin> Script_OpenWindowFile(Terminal& terminal, WindowFileRequest request);

}  // namespace vlm
