// Doors: external programs that the caller runs on the line. They are numbered from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/records/table_recs.h"
#include "foundation/startup/command_line.h"

namespace vlm {

class Session;
struct Board;

[[nodiscard]] std::int32_t Door_Count(const Board& board);
[[nodiscard]] std::optional<DoorRec> Door_ReadRecord(const Board& board, std::int32_t number);
[[nodiscard]] bool Door_IsEnabled(const Board& board, std::int32_t number);

// Asks on the row for the number when it is 0, and for the door's password. A refusal is shown there.
// True when the door ran and ended with exit code 0.
bool Door_Start(Session& session, std::int32_t number, int row);

// Writes the drop file and runs the door without any check. 0 is taken as 1.
bool Door_Run(Session& session, std::int32_t number);

// The upper-cased command with %USR, %TIME, %LEV and %NLEV filled in, each as a value. Also writes
// DORINFO1.DEF into the port's temporary directory.
[[nodiscard]] CommandLine Door_FillMacros(Session& session, std::string_view command);

}  // namespace vlm
