// The board's statistics as a caller sees them.
#pragma once

#include <cstdint>

namespace vlm {

class Terminal;

enum class LoadPeriod : std::uint8_t { Day = 1, Month = 2, Year = 3 };

// A number that is no LoadPeriod, and port 0, are asked for on the row.
void Stats_ShowLoadGraph(Terminal& terminal, std::int32_t period, std::int32_t port, int row);
// A criterion outside 1..10 is asked for on the row.
void Stats_ShowTopUsers(Terminal& terminal, std::int32_t criterion, int row);
void Stats_ShowLastCallers(Terminal& terminal);
void Stats_ShowSystemInfo(Terminal& terminal);

}  // namespace vlm
