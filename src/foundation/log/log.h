// The log of the process. Lines are echoed to the console at once, and go to the program's log file
// from Log_Open on. A line that cannot be written is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vlm {

struct Board;

// Which log file a program writes.
enum class LogKind : std::uint8_t {
    None,
    Crunch,
    Dovozu,
    Bbs,      // the box
    Spool,    // the utility and the packer
    Rivurir,  // the mailer
};

// The tag at the end of a line. Scripts name it by number.
enum class LogCategory : std::uint8_t {
    None = 0,
    Rip = 1,
    AreaDatabase = 2,
    Account = 3,
    Request = 4,
    Crunch = 5,
    Semaphore = 6,
    SysDatabase = 7,
    UserDatabase = 8,
    System = 9,
    EventDatabase = 10,
    CostDatabase = 11,
    Msg = 12,
    File = 13,
    Modem = 14,
    Language = 15,
    Error = 16,  // also goes to ERROR.<port>
    Netcall = 17,
    Caller = 18,
    Called = 19,
    Dovozu = 20,
    Domain = 21,
    MakeDb = 22,
    Parse = 23,
    Spool = 24,
    Bbs = 25,
    Upload = 26,
    Download = 27,
    Mailer = 28,
    Login = 29,
    Logoff = 30,
    Script = 31,
    Maps = 32,
    Fileserver = 33,
    Tic = 34,
    Dos = 35,
};

// Puts the log into the state of a program's start: closed, both hooks on the console.
void Log_Init();

// Copies what it needs of the board's settings, so the log may outlive the board.
void Log_Open(const Board& board, LogKind kind);

// Takes over the log level again, after the global record was changed or read anew.
void Log_UpdateLevel(const Board& board);

void Log_Exit();

// Level 0 is the most important; a line is written if its level is not above the configured one. The text is
// written as it stands, but for its control bytes (Log_Harmless): it may hold a file name, a caller's words or a
// script's, and a "%S" in it is theirs.
void Log_Write(std::string_view text, int level, LogCategory category);
void Log_WriteUnit(std::string_view unit, std::string_view text, std::string_view arguments, int level,
                   LogCategory category);

// Log_WriteUnit without the echo.
void Log_WriteFile(std::string_view unit, std::string_view text, std::string_view arguments, int level,
                   LogCategory category);

// Status output for the console only, with and without a line end.
void Log_ShowLine(std::string_view text);
void Log_Show(std::string_view text);

// What a log file holds of a text from anywhere: every control byte (below 20h, and 7Fh) as a caret and the
// character 40h above it, ESC as "^[", BEL as "^G", DEL as "^?". The sysop reads his logs on a terminal, which must
// not obey what a caller or a peer wrote. Glyphs from 80h up stay.
std::string Log_Harmless(std::string_view text);
// The same for a whole text of lines that another program logged: its line ends, CR LF or LF alone, stay, and the
// ^Z that ends a DOS text goes. A ^Z within the text is text: what follows it is kept.
std::string Log_HarmlessLines(std::string_view text);

// The argument list that leaves all placeholders in the text.
inline constexpr std::string_view kKeepPlaceholders = "<no>";

// Fills each "%S" from a list of blank-separated arguments; "$[" and "]$" enclose one that holds
// blanks. The first placeholder without an argument is removed, later ones stay.
std::string Log_InsertArgs(std::string_view text, std::string_view arguments);

// The same with the values given apart.
std::string Log_InsertValues(std::string_view text, std::span<const std::string_view> values);

// Encloses a value so that an argument list takes it as one argument.
std::string Log_Group(std::string_view value);

using LogHook = std::function<void(std::string_view text)>;

struct LogHooks {
    LogHook status;  // gets the output of Log_Show and Log_ShowLine
    LogHook echo;    // gets the log lines
};

// Gives back the hooks that were set before.
LogHooks Log_SetHooks(LogHooks hooks);

// Hooks; those for the panels are in log_panels.h.
void Log_ConsoleOut(std::string_view text);
void Log_Discard(std::string_view text);

}  // namespace vlm
