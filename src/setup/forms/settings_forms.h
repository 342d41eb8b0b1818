// The files that hold one record of settings, and the making of boards and ports.
#pragma once

#include <optional>

#include "setup/ui/event.h"

namespace vlm {

namespace ui {
class Application;
}
struct Board;

// False for a command that opens no such form. The board's copies of its records follow a change.
bool Settings_Edit(ui::Application& app, Board& board, int editPort, ui::CommandCode command);

// The line and the modem in one form. A record that is missing starts from the defaults.
void Settings_EditPortAndModem(ui::Application& app, const Board& board, int editPort);
void Settings_MakeDirectories(ui::Application& app, const Board& board, int editPort);

// One of the ports that exist, or 0 for none in particular.
[[nodiscard]] std::optional<int> Settings_ChoosePort(ui::Application& app, const Board& board, int chosen);

// The number of the port that was made.
[[nodiscard]] std::optional<int> Settings_NewPort(ui::Application& app, const Board& board);

// Makes drive C: a board, unless there is one, and starts `board` on its first port.
[[nodiscard]] bool Settings_NewBox(ui::Application& app, Board& board);

}  // namespace vlm
