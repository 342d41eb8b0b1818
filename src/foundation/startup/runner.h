// Runs external programs: doors, transfer protocols, archivers, event commands.
//
// Placeholders: %P port, %N data directory, and of a remote line %M driver, %C COM number, %B speed, %O address,
// %I IRQ, %V vector. Markers: %T lends the line to the program, %R releases the port's interrupt as well;
// %Y and %E<n> run nothing but end this program, with the speed in thousands or with n as exit code, and leave the
// call up unless there is a %DROP.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/records/com_port_rec.h"
#include "foundation/startup/command_line.h"
#include "platform/child.h"

namespace vlm {

struct Board;

// What the runner needs of the program's line.
class ExecLine {
public:
    struct Facts {
        bool remote = false;  // not local, and it has a port
        PortKind kind = PortKind::None;
        int comNumber = 0;
        std::int32_t speed = 0;  // the port's, now
        int baseAddress = 0;
        int irq = 0;
        int interruptVector = 0;
    };

    virtual ~ExecLine() = default;
    virtual Facts ExecFacts() const = 0;
    // Only for a remote line: drains the output, saves the port's state and suspends it. Gives the wire's
    // descriptors, if it has any. ResumeAfterExec always follows.
    virtual std::optional<platform::ChildLine> SuspendForExec(bool releaseInterrupt) = 0;
    virtual void ResumeAfterExec(bool releaseInterrupt) = 0;
    // The program is about to end: frees the modem and closes the line.
    virtual void CloseForExit(bool drop) = 0;
};

// What the runner needs of a terminal that may show graphics on the local screen.
class ExecScreen {
public:
    virtual ~ExecScreen() = default;
    // Switches to text mode. False if it was in text mode anyway; otherwise ReturnToGraphics follows the run.
    virtual bool LeaveGraphics() = 0;
    virtual void ReturnToGraphics() = 0;
};

// Null takes it away again.
void Swap_SetScreen(ExecScreen* screen);

// Nothing runs before one of these: the box calls the first, the other programs the second, once the port is known.
// They claim a file in the directory that TEMP names, and end the program with exit code 1 if that fails.
void Swap_InitUnit(const Board& board);
void Swap_InitUnitDirect(const Board& board);
// Undoes them. Also runs at the program's end.
void Swap_ExitProc();

struct ExecOptions {
    bool suspend = false;  // as if the command held %T
    bool release = false;  // as if it held %R
    // Protocols and archivers also run on a box that is confined to its local console.
    bool systemCommand = false;
    std::string directory;  // where the program runs; empty for the current directory
};

struct ExecResult {
    std::optional<int> exitCode;  // nothing if the program was refused, did not start or died by a signal

    explicit operator bool() const { return exitCode == 0; }
};

// Fills the first occurrence of each placeholder. `line` may be null, here and below.
void Swap_FillParams(const Board& board, const ExecLine* line, CommandLine& command);

// Fills the placeholders, obeys the markers, runs the program and logs the run. An empty command fails. One that is
// empty but for its markers, or is the COMSPEC alone, asks for the shell, which a remote line is refused.
ExecResult Swap_RunCommand(const Board& board, ExecLine* line, CommandLine command, const ExecOptions& options = {});

inline ExecResult Swap_RunCommandFlags(const Board& board, ExecLine* line, const CommandLine& command, bool suspend,
                                       bool release) {
    return Swap_RunCommand(board, line, command, {.suspend = suspend, .release = release});
}

// Runs the command as it stands, without the line. An empty one opens the shell at the sysop's terminal.
ExecResult Dos_SwapExec(const Board& board, const CommandLine& command = {});

// The sysop's shell, with the port suspended meanwhile. The shell never gets the line.
ExecResult Swap_RunShell(const Board& board, ExecLine* line);

}  // namespace vlm
