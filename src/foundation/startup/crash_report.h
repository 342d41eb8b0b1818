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

// While one lives, a run-time error runs the booking once the program that has the line has ended (every run-time
// error ends it, as a hang-up would), and saves the session again afterwards: what a transfer program reports as sent
// is booked, and no more, and a chat or an upload that was cut puts in order what it would have at its end. They
// nest: the innermost booking runs first.
class CutWorkBooking {
public:
    explicit CutWorkBooking(std::function<void()> booking);
    CutWorkBooking(const CutWorkBooking&) = delete;
    CutWorkBooking& operator=(const CutWorkBooking&) = delete;
    ~CutWorkBooking();

private:
    std::function<void()> outer_;
};

// The box sets this for the length of a session: it writes what a restarted box needs to take the caller over.
void Init_SetSessionSaver(std::function<void()> saver);
// Runs that hook, if one is set, and says whether it did.
bool Init_SaveSession();

}  // namespace vlm
