// The box's own command-line options.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "comm/modem/line_port.h"

namespace vlm {

struct Board;

// The options whose values are secrets: they are masked in the log and in the list of processes.
inline constexpr std::array<std::string_view, 2> kSecretBoxOptions{"/PWD:", "/GCPWD:"};

struct BoxOptions {
    static constexpr std::int32_t kWholeDay = 1440;

    bool resume = false;
    bool dropSession = false;  // the start script gives up on the session: the caller is greeted as without one
    bool online = false;       // a caller is connected already
    bool noModem = false;
    bool fromDoorFile = false;
    bool localRip = true;
    std::string userName;
    std::string password;
    std::string consolePassword;
    std::int32_t maxMinutes = kWholeDay;
    LineOverrides line;
    std::string commandText;  // for the log: without the passwords
};

// The start script sets it, for the last box after quick failures only. The box's programs do not inherit it.
inline constexpr std::string_view kDropSessionVariable = "VLM_DROP_SESSION";

// Also takes kDropSessionVariable from the environment.
[[nodiscard]] BoxOptions Box_ReadOptions(std::span<const std::string> arguments);
void Box_ShowHelp();
// For a box that another one runs as a door: takes the caller and the line from VLMINFO1.DEF.
void Box_ReadDoorFile(const Board& board, BoxOptions& options);
// Whether the box may serve its console only.
[[nodiscard]] bool Box_ConsoleOnly(const Board& board, const BoxOptions& options);
// What VLM.VBB is given: whether to resume, the time offered, the user's name and the password.
[[nodiscard]] std::string Box_ScriptArguments(const BoxOptions& options);

}  // namespace vlm
