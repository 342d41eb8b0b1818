// The framed parts of the console in which a program shows its log and status lines. The program
// draws the frames and may move them; text goes inside.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlm {

inline constexpr std::uint8_t kPanelTitleAttribute = 0x03;

struct LogPanel {
    // The frame on the screen, from 1.
    int left;
    int top;
    int right;
    int bottom;
    // Where the next text goes inside the frame, from 1.
    int cursorColumn = 1;
    int cursorRow = 1;
};

struct LogPanels {
    LogPanel upper{1, 2, 51, 14};
    LogPanel lower{1, 14, 80, 24};
    LogPanel right{51, 2, 80, 14};
    bool panelMode = false;  // status lines carry the time and go into the upper panel as well
};

LogPanels& Log_Panels();

// Fits the three frames to the size of the screen.
void Log_InitPanels();

// Clears the screen and draws the title line.
void Log_DrawTitle(std::string_view title);
void Log_DrawPanel(const LogPanel& panel, std::string_view title);

// Hooks for Log_SetHooks.
void Log_WriteUpperPanel(std::string_view text);
void Log_WriteLowerPanel(std::string_view text);

}  // namespace vlm
