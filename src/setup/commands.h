// The commands of the menus and the status line.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/records/record_types.h"
#include "setup/ui/event.h"

namespace vlm {

namespace ui::cmd {
// These codes share one range of numbers with the tables in commands.cpp, where 184 is the last
// configuration text and so lies just below kLanguage. A new code has to be checked against both
// places.
inline constexpr CommandCode kNewText = 30, kOpenText = 31, kHelpIndex = 101, kRefresh = 130, kLanguage = 185;
inline constexpr CommandCode kClipboard = 2102, kMouse = 2103, kColors = 2104, kSaveDesktop = 2105, kLoadDesktop = 2106,
                             kAbout = 2107, kChangeDirectory = 2123, kSmallFont = 2136, kShell = 2150,
                             kUploadText = 2153, kUploadFile = 2154;
// The template tables of commands.cpp follow the lists of areas, users and systems: 1450 is the
// area list and 1460 adds an area template.
inline constexpr CommandCode kNewArea = 1410, kEditArea = 1420, kDeleteArea = 1430, kAreaList = 1450;
inline constexpr CommandCode kNewUser = 1500, kEditUser = 1510, kDeleteUser = 1520, kUserList = 1540;
inline constexpr CommandCode kNewSystem = 1600, kEditSystem = 1610, kDeleteSystem = 1620, kSystemList = 1640,
                             kSystemFromUser = 2141;
inline constexpr CommandCode kCommandList = 2134, kEventList = 2135, kTariffList = 2145, kTotalsList = 2151;
inline constexpr CommandCode kCharsets = 2152, kChannels = 3004, kFunctionKeys = 3009;
// The CdRom row of the tables uses the four codes before these, 1751 to 1754.
inline constexpr CommandCode kActivateCd = 1755, kDeactivateCd = 1756;
inline constexpr CommandCode kChoosePort = 2120, kNewBox = 2121, kNewPort = 2146, kPortAndModem = 2144;
inline constexpr CommandCode kModem = 172, kComPort = 173, kConnectStrings = 2147, kSpecialResults = 2148,
                             kMailer = 2132;
inline constexpr CommandCode kMakeDirectories = 2124, kPortSettings = 2127, kBoardDirectories = 2128,
                             kMailDirectories = 2131, kPortCommands = 2137, kPortDrives = 2138;
inline constexpr CommandCode kGlobalSettings = 2126, kNetSorting = 2133, kDomains = 2139, kMessageIds = 2140;
// Low and high flags are not neighbours: 2142 goes with 2155 and 2143 with 2156.
inline constexpr CommandCode kLowUserFlags = 2142, kHighUserFlags = 2155, kLowAreaFlags = 2143, kHighAreaFlags = 2156;
}  // namespace ui::cmd

// Whose copy of a table is meant.
enum class TableOwner : std::uint8_t { Board, ChosenPort, EditedPort };

// The rows are filled by position and the four codes have one type, so a changed order of members
// would compile and turn adding into deleting.
struct TableCommands {
    DbFileId file;
    // IsdnExt alone uses EditedPort; Packer, Transfer and Door use ChosenPort.
    TableOwner owner;
    ui::CommandCode add, edit, remove, copy;
};

std::span<const TableCommands> Commands_Tables();

// The files of the first group lie in the configuration directory, all others in that of the texts.
enum class TextGroup : std::uint8_t { Configuration, MapAnswers, MapErrors, FileServer, Refusals, HeaderFaults };

struct TextCommand {
    ui::CommandCode command;
    // A bare name without a directory, which follows from the group.
    std::string_view fileName;
    TextGroup group;
};

std::span<const TextCommand> Commands_Texts();

}  // namespace vlm
