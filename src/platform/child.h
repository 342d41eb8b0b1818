// Child programs. No shell parses anything here: each argument reaches the child as one argument.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::platform {

class LineRelay;

// The caller's line, lent to a child as its descriptors 0 and 1. The wire must not be pumped meanwhile.
struct ChildLine {
    int input = -1;
    int output = -1;
    std::function<bool()> hasCarrier;  // when it turns false, the child gets SIGHUP
    LineRelay* relay = nullptr;        // when the input is its pipe: it is served while the child runs
};

struct ChildRequest {
    std::string program;                 // a DOS path, or a name for FindProgram
    std::vector<std::string> arguments;  // code page 437; a DOS path in one becomes a host path
    std::string directory;               // a DOS path; empty for the current directory
    std::optional<ChildLine> line;
};

// The host path of an executable, ignoring case, with or without ".EXE", ".COM" or ".BAT". A bare
// name is sought in the current directory and in C:\BIN\, where the system's own programs are found too.
std::optional<std::string> FindProgram(std::string_view program);

// Waits for the child. Its exit code, or nothing when it could not start or died by a signal. A child
// without the line has the console's terminal, if there is one.
[[nodiscard]] std::optional<int> RunChild(const ChildRequest& request);

// Ends the child that has the line now, if one is running, as a hang-up would end it, and waits for all that it
// started. For a program that stops while a child works its line: the child must not outlive it. It allocates
// nothing and waits a bounded time, so a crash handler may call it.
void EndChildOnLine();

// Ends the programs that a program of this port left on the device of `line` when it was killed, such as its
// transfer program, as a hang-up would end them, and waits for them: those that have the device open and carry
// `mark`, an entry of their environment (NAME=VALUE) that names the port, other than this one and those that run it,
// with all of their groups. They are found in /proc. For the program that takes the port after it, which no other
// program can work then, before it uses the line. Whether there were any: they may have left the device's modes as
// they found them. An empty mark names no port, and ends nothing.
bool EndOrphansOnLine(int line, std::string_view mark);

// The interactive shell that COMSPEC names (a host or a DOS path), at the sysop's terminal. Nothing
// when there is no terminal.
[[nodiscard]] std::optional<int> RunShell();

}  // namespace vlm::platform
