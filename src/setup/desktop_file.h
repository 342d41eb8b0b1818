// The program's .DSK file: a signature, the windows from front to back, an empty window kind, the palette,
// the place in the colour dialog and the history lists. Failures are shown to the sysop.
#pragma once

namespace vlm {

namespace ui {
class Application;
}
struct Board;

void Desktop_Save(ui::Application& app);
// A file that is not whole leaves the desktop as it is.
void Desktop_Load(ui::Application& app, Board& board);
[[nodiscard]] bool Desktop_IsSaved();

}  // namespace vlm
