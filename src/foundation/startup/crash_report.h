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

// What the box sets for the length of a session. After a run-time error, `writePrepared` runs first, before the
// report and anything else that may allocate or wait: it puts in place what the session prepared, so that should the
// rest hang or fault, the restarted box still takes the caller over. It must be safe in a signal handler. Then, after
// the report, `save` writes what a restarted box needs to take the caller over; once the program that has the line
// has ended (every run-time error ends it, as a hang-up would), `putInOrder` puts in order what the work under way
// would have at its end, and the session is saved again.
struct SessionSaving {
    std::function<void()> writePrepared;
    std::function<void()> save;
    std::function<void()> putInOrder;
};
void Init_SetSessionSaver(SessionSaving saving);
// Runs `save`, if one is set, and says whether it did.
bool Init_SaveSession();

}  // namespace vlm
