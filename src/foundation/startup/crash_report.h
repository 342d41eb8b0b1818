// The last act of a program that stops on a run-time error: a line on the console, a copy of the screen and a stack
// dump in the log directory, a report in the log, the caller's session saved, and exit code 10.
#pragma once

#include <functional>

namespace vlm {

struct Board;

inline constexpr int kExitRuntimeError = 10;

enum class RuntimeError {
    DivisionByZero = 200,
    RangeCheck = 201,  // also a failed assertion, or an exception that nobody caught
    OutOfMemory = 203,
    AbstractCall = 211,
    ProtectionFault = 216,
};

// From now on fatal signals lead to the report. The board must last as long as the process.
void Crash_InitUnit(const Board& board);

// Stops the program with the report.
[[noreturn]] void Init_RuntimeErrorExit(RuntimeError error);

// The box sets these for the length of a session. `saver` writes what a restarted box needs to take the caller over;
// after a run-time error, once the program that has the line has ended (every run-time error ends it, as a hang-up
// would), `cutWork` puts in order what the work under way would have at its end, and the session is saved again.
void Init_SetSessionSaver(std::function<void()> saver, std::function<void()> cutWork = {});
// Runs that hook, if one is set, and says whether it did.
bool Init_SaveSession();

}  // namespace vlm
