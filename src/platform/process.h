// This process: its arguments, its environment and its end.
#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::platform {

// Without the program's name, in code page 437.
std::vector<std::string> Arguments(int argc, char** argv);

// Overwrites with "*", in the process's own arguments, what follows any of the options (in any case) in an
// argument, so that other users do not see a secret in the list of processes. Call it once the arguments are read.
void HideArgumentValues(int argc, char** argv, std::span<const std::string_view> options);

// In code page 437; empty when the variable is not set.
std::string GetEnv(std::string_view name);
// An empty value removes the variable.
void SetEnv(std::string_view name, std::string_view value);

// "C:\BIN\VLM.EXE" for the program vlm.
std::string ProgramPath();
// The host directory in which the running program and its siblings lie.
std::string HostProgramDirectory();
int ProcessId();
bool OutputIsTerminal();

// SIGTERM, SIGHUP and SIGINT reach the hook at the next pump, never inside the signal handler. It
// may end the program. Without a hook the program exits with 128 plus the signal's number.
// Answers the hook that was set before.
std::function<void()> OnTermination(std::function<void()> hook);
// Makes those signals wait for the next pump, so that exit handlers run. OnTermination implies it. A write to a line
// that was hung up, or beyond the file size limit, fails instead of ending the program.
void CatchTerminationSignals();
// For the pump: runs the hook if a signal has come, and says so.
bool DeliverTermination();
bool TerminationPending();

// While one lives, those signals wait: no hook runs, and no child is hung up for them. What came meanwhile is delivered
// at the first pump afterwards. For work that a signal must not cut short, such as booking a call that is complete.
class TerminationHold {
public:
    TerminationHold();
    TerminationHold(const TerminationHold&) = delete;
    TerminationHold& operator=(const TerminationHold&) = delete;
    ~TerminationHold();
};

enum class Crash {
    MemoryAccess,
    Arithmetic,
    IllegalInstruction,
    Abort,  // a failed range check of the standard library, or an exception that nobody caught
};

// The handler runs once, on a stack of its own, and should end the program. Nothing before it allocates.
void OnCrash(void (*handler)(Crash));

// Should the process still run after that many seconds, the child on the line is ended and the process exits with
// the code, from a signal handler that needs nothing of what a fault may have broken. For a crash handler, which a
// broken heap or a lock held inside the allocator would hang. A later call sets a new time.
void ExitIfHung(int exitCode, std::chrono::seconds after);

// The return addresses of the calling thread, innermost first, relative to the program's image;
// those in libraries are left out. In a crash handler they begin at the fault.
std::vector<std::size_t> Backtrace();

// Lets the process open at least that many files.
[[nodiscard]] bool RaiseFileLimit(int count);
// How many more it can open now, counting up to `most`.
int FreeDescriptors(int most);

}  // namespace vlm::platform
