// What the console shows between callers.
#pragma once

#include <string>

#include "foundation/util/dates.h"
#include "foundation/util/screen.h"

namespace vlm {

struct Board;

// The frames and labels of the two waiting screens. Both direct the log's console output into their panels.
void Wait_BannerLocal();
void Wait_BannerModem(const Board& board);
// The keys of the modem screen, on its last row.
void Wait_ShowKeys();
// The same in full, in a window that stays until a key is pressed.
void Wait_ShowHelp();

// The inside of the modem screen's frame for the events.
[[nodiscard]] ScreenRect Wait_EventListRect();

struct NextEvent {
    std::string name = "NONE";
    Seconds start = 0;
};

void Wait_ShowPorts(const Board& board);
void Wait_ShowStatus(const Board& board, const NextEvent& next);

}  // namespace vlm
