/*
 * Wraps what the program needs from its own process: arguments, environment, paths, signals and
 * descriptor limits. A termination signal is only noted by its handler; the work happens later,
 * when ordinary code calls DeliverTermination, so the hook may allocate and print. Crashes are
 * different: ReportCrash runs at once inside the signal handler, saves the frames and calls the
 * handler that OnCrash was given. Backtrace then returns those saved frames instead of its own.
 */
#include "platform/process.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/child.h"
#include "platform/codepage.h"
#include "platform/descriptor.h"
#include "platform/never_destroyed.h"

// The start of the program's image and the end of its code, from the linker.
extern "C" const char __executable_start;  // NOLINT
extern "C" const char etext;

namespace vlm::platform {
namespace {

// As shells report it: ending on SIGTERM, 15, gives exit code 143.
constexpr int kSignalExitBase = 128;
constexpr std::size_t kCrashStackSize = std::size_t{512} * 1024;
constexpr std::size_t kMostFrames = 64;

// Holds one signal, not a queue: a second one before delivery replaces the first.
volatile std::sig_atomic_t pendingSignal = 0;
int terminationHolds = 0;
void (*crashHandler)(Crash) = nullptr;
volatile std::sig_atomic_t hungExitCode = 0;

// The frames of the fault, taken in the signal handler without allocating: the allocator may be what broke.
std::array<void*, kMostFrames> crashFrames{};
// Stays 0 until a crash, which is how Backtrace knows whether crashFrames holds anything.
std::size_t crashFrameCount = 0;

std::function<void()>& TerminationHook() {
    static NeverDestroyed<std::function<void()>> hook;
    return *hook;
}

void Catch(int number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    ::sigaction(number, &action, nullptr);
}

bool IsIgnored(int number) {
    struct sigaction action {};
    return ::sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// Our own frames among those, innermost first, relative to the program's image.
std::vector<std::size_t> OwnFrames(std::span<void* const> frames) {
    const auto start = reinterpret_cast<std::size_t>(&__executable_start);
    const auto end = reinterpret_cast<std::size_t>(&etext);
    std::vector<std::size_t> addresses;
    for (void* const frame : frames) {
        const auto address = reinterpret_cast<std::size_t>(frame);
        // Frames in shared libraries are dropped. Offsets from the image's start stay the same
        // wherever the system loads the program.
        if (address >= start && address < end) addresses.push_back(address - start);
    }
    return addresses;
}

void ReportCrash(int number) {
    crashFrameCount = static_cast<std::size_t>(std::max(::backtrace(crashFrames.data(), crashFrames.size()), 0));
    crashHandler(number == SIGFPE    ? Crash::Arithmetic
                 : number == SIGILL  ? Crash::IllegalInstruction
                 : number == SIGABRT ? Crash::Abort
                                     : Crash::MemoryAccess);
    // SA_RESETHAND has restored the default action and SA_NODEFER leaves the signal unblocked, so
    // this ends the process with the signal that struck.
    std::raise(number);
}

std::filesystem::path Executable() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(Utf8ToCp437Lossy(argv[i]));
    return arguments;
}

// Overwrites argv itself, where process listings read it, so Arguments must have taken its copy
// before. The options must be in upper case, as they are sought in an upper-case copy. With the
// option "/P:", "/p:abc" becomes "/p:***"; the stars run to the argument's end.
void HideArgumentValues(int argc, char** argv, std::span<const std::string_view> options) {
    for (int i = 1; i < argc; ++i) {
        std::string upper = argv[i];
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string_view option : options) {
            const std::size_t found = upper.find(option);
            if (found == std::string::npos) continue;
            for (std::size_t at = found + option.size(); at < upper.size(); ++at) argv[i][at] = '*';
        }
    }
}

std::string GetEnv(std::string_view name) {
    const char* const value = std::getenv(std::string(name).c_str());
    return value != nullptr ? Utf8ToCp437Lossy(value) : "";
}

void SetEnv(std::string_view name, std::string_view value) {
    // GetEnv gives "" for an unset variable too, so to its callers removing and emptying look
    // alike.
    if (value.empty()) {
        ::unsetenv(std::string(name).c_str());
    } else {
        ::setenv(std::string(name).c_str(), Cp437ToUtf8(value).c_str(), 1);
    }
}

// The directory is fixed, wherever the program lies on the host.
std::string ProgramPath() { return "C:\\BIN\\" + UpperName(Utf8ToCp437Lossy(Executable().stem().string())) + ".EXE"; }

std::string HostProgramDirectory() { return Executable().parent_path().string(); }

int ProcessId() { return ::getpid(); }

bool OutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

std::function<void()> OnTermination(std::function<void()> hook) {
    CatchTerminationSignals();
    // The earlier hook goes back to the caller, who can put it in place again later.
    return std::exchange(TerminationHook(), std::move(hook));
}

void CatchTerminationSignals() {
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        // As under nohup.
        if (number == SIGHUP && IsIgnored(number)) continue;
        Catch(
            number, [](int caught) { pendingSignal = caught; }, SA_RESTART);
    }
    // A write to a line that was hung up fails instead.
    Catch(SIGPIPE, SIG_IGN, 0);
    // So does one beyond the file size limit, which would otherwise kill us halfway through a file.
    Catch(SIGXFSZ, SIG_IGN, 0);
}

bool TerminationPending() { return pendingSignal != 0 && terminationHolds == 0; }

bool DeliverTermination() {
    // Exit handlers pump too, and must not be interrupted by a second signal.
    static bool delivering = false;
    const int number = pendingSignal;
    if (number == 0 || delivering || terminationHolds > 0) return false;
    // Cleared before the hook runs, so that a signal arriving meanwhile is kept for a later call.
    pendingSignal = 0;
    delivering = true;
    // A copy, because the hook may itself call OnTermination and replace the one stored.
    const std::function<void()> hook = TerminationHook();
    // delivering stays true here, so calls from exit handlers return false at once.
    if (!hook) std::exit(kSignalExitBase + number);
    hook();
    delivering = false;
    return true;
}

// Signals are caught before the count goes up: one that comes during the hold is noted and waits,
// where the default action would end the process. Holds nest, and delivery resumes when the last
// one ends.
TerminationHold::TerminationHold() {
    CatchTerminationSignals();
    ++terminationHolds;
}

TerminationHold::~TerminationHold() { --terminationHolds; }

void OnCrash(void (*handler)(Crash)) {
    // A stack of its own for the handlers: after a stack overflow the normal one has no room left.
    // It is static because it must outlast this call.
    static std::array<char, kCrashStackSize> memory;
    const stack_t stack{memory.data(), 0, memory.size()};
    ::sigaltstack(&stack, nullptr);
    // The first backtrace loads a library, which is not safe in a signal handler.
    static_cast<void>(Backtrace());
    // Set before the signals are caught, since ReportCrash calls it without a check.
    crashHandler = handler;
    for (const int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        Catch(number, ReportCrash, static_cast<int>(SA_ONSTACK | SA_RESETHAND | SA_NODEFER));
    }
}

// Kept out of line so that it has a frame of its own; inlined, the erase below would remove the
// caller's frame instead.
[[gnu::noinline]] std::vector<std::size_t> Backtrace() {
    std::array<void*, kMostFrames> frames{};
    std::span<void* const> taken = std::span(crashFrames).first(crashFrameCount);
    if (taken.empty())
        taken = std::span(frames).first(static_cast<std::size_t>(::backtrace(frames.data(), frames.size())));
    // The innermost is this function, or the crash's signal handler.
    std::vector<std::size_t> addresses = OwnFrames(taken);
    if (!addresses.empty()) addresses.erase(addresses.begin());
    return addresses;
}

// A later call replaces the earlier deadline, and an `after` of 0 cancels it. The handler leaves
// through _exit, which runs no exit handlers, as one of those may be what hangs.
void ExitIfHung(int exitCode, std::chrono::seconds after) {
    hungExitCode = exitCode;
    Catch(
        SIGALRM,
        [](int) {
            EndChildOnLine();
            ::_exit(hungExitCode);
        },
        SA_ONSTACK);
    ::alarm(static_cast<unsigned>(after.count()));
}

// Raises the soft limit and never lowers it. A count above the hard limit fails for a process
// without privileges.
bool RaiseFileLimit(int count) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= static_cast<rlim_t>(count)) return true;
    limit.rlim_cur = static_cast<rlim_t>(count);
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Finds the number by opening descriptors until `most` are held or one fails. They are held
// together, or the same one would be counted again, and are closed on return.
int FreeDescriptors(int most) {
    std::vector<Descriptor> taken;
    while (std::ssize(taken) < most) {
        Descriptor next(::open("/dev/null", O_RDWR | O_CLOEXEC));
        if (!next) break;
        taken.push_back(std::move(next));
    }
    return static_cast<int>(taken.size());
}

}  // namespace vlm::platform
