// The one list that serves every numbered table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/records/record_types.h"

namespace vlm {

namespace ui {
class Application;
}
struct Board;

enum class TableAction : std::uint8_t { Edit, Add, Copy, Delete };

// Add goes straight to the form. The others show the list, where Enter does that action and the buttons do
// all. `port` 0 is the table that the ports share.
void Table_Work(ui::Application& app, const Board& board, DbFileId id, int port, TableAction action);

// A record's number. Nothing is asked of an empty table, which gives 0.
[[nodiscard]] std::optional<int> Table_Pick(ui::Application& app, const Board& board, DbFileId id, std::string title,
                                            int selected = 1);

// Lets the sysop choose a volume, and switches it with its areas.
void Table_SwitchCdRom(ui::Application& app, const Board& board, bool active);

}  // namespace vlm
