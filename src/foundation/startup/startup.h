// The way every program of a board starts:
//
//     Board& board = Init_InitUnit();
//     const auto arguments = platform::Arguments(argc, argv);
//     if (Init_HelpWanted(arguments)) { Init_ShowHelp(); /* its own help */ return 0; }
//     if (!Init_CheckDos() || !Init_ReadEnvironment(board, arguments)) return 0;
//     /* its own options, from an ArgList */
//     if (!Init_Startup(board, StartupMode::Tool)) return 0;
//     Swap_InitUnit(board);  // if it runs external programs
//     Log_Open(board, ...);
//
// A program may end anywhere, in one of the ways of program_end.h. What must be put in order then is registered with
// std::atexit or is a function's static; all of that finds the board, the log and the ISAM engine still alive.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"
#include "foundation/log/log.h"
#include "foundation/startup/system_info.h"

namespace vlm {

struct Board;

// The first call of a program: opens the system texts and installs the run-time error report. The board is still
// empty, and lasts as long as the process.
Board& Init_InitUnit();

// Judges the first argument. "/VERSION" shows the version and ends the program.
[[nodiscard]] bool Init_HelpWanted(std::span<const std::string> arguments);
// The help on the options that all programs share.
void Init_ShowHelp();
// For a program's own help: a line of plain console output, and the system texts from `first` to `last` in steps of
// three, a line each.
void Init_ShowLine(std::string_view text = {});
void Init_ShowTexts(TextId first, TextId last);
// Shows that the file or directory at `path` may not be read and written, with what mends it, and ends the program
// with exit code 1.
[[noreturn]] void Init_RefuseAccess(std::string_view path);

// Whether the machine can share files and is recent enough. False after a refusal on the console.
[[nodiscard]] bool Init_CheckDos(const MachineInfo& machine = {});

// Sets the board's port and data directory and the screen size from the environment and the command line, takes the
// port (port_lock.h), and empties the file that DSZLOG names. False after a refusal on the console.
[[nodiscard]] bool Init_ReadEnvironment(Board& board, std::span<const std::string> arguments,
                                        bool checkPortData = true);

// Chooses the ISAM cache: the modes from 4 up take theirs from the port record, the others the smallest.
enum class StartupMode : std::uint8_t { Tool = 1, AreaEditor = 3, SmallCache = 4, Box = 5, LargeCache = 6 };

// Reads the port's and the global record, makes the semaphore and status files if they are missing, releases what the
// port still holds and marks it down. So it throws off whoever is on that port.
// A record that cannot be read is refused on the console, and, when the port's record names the log, in the log of
// `log` too. A board whose files this program may not write ends it with exit code 1.
[[nodiscard]] bool Init_LoadConfig(Board& board, bool raiseHandles = true, LogKind log = LogKind::None);
// The same, and starts the ISAM engine; if that fails the program ends with exit code 1.
[[nodiscard]] bool Init_Startup(Board& board, StartupMode mode, LogKind log = LogKind::None);

// Which of the port record's minimums of free space applies.
enum class DiskCheck : std::uint8_t { Box = 0, Upload = 2, Packer = 3 };

// False as soon as one of the port record's drives is below its minimum. `verbose` logs the figures.
[[nodiscard]] bool Init_CheckDiskSpace(const Board& board, DiskCheck kind, bool verbose);
// Millions of bytes with one decimal, truncated: 123456789 is "123.4", 999999 is ".9".
[[nodiscard]] std::string Init_MegabyteText(std::int32_t bytes);

// The domain of local addresses: the box name and the first word of `domains`, or else of the board's domain list.
[[nodiscard]] std::string MailDomain(const Board& board, std::string_view domains = {});

}  // namespace vlm
