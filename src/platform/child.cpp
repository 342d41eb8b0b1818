#include "platform/child.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/descriptor.h"
#include "platform/drives.h"
#include "platform/host_names.h"
#include "platform/line_relay.h"
#include "platform/process.h"

namespace vlm::platform {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kProgramDirectory = "C:\\BIN\\";
constexpr int kWatchMilliseconds = 50;
// A child that ignores SIGHUP must not hold the port for ever.
constexpr auto kHangUpGrace = 10s;

// The child that has the line, while the runner waits for it.
pid_t lineChild = 0;

bool IsExecutable(const std::string& host) {
    struct stat status {};
    return ::stat(host.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(host.c_str(), X_OK) == 0;
}

std::vector<std::string> Spellings(const std::string& program) {
    const std::string capitals = UpperName(program);
    if (capitals.ends_with(".EXE") || capitals.ends_with(".COM"))
        return {program, program.substr(0, program.size() - 4)};
    return {program, program + ".COM", program + ".EXE", program + ".BAT"};
}

std::optional<std::string> FindAt(const std::string& path) {
    for (const std::string& spelling : Spellings(FullPath(path))) {
        const auto host = HostPath(spelling);
        if (host && IsExecutable(*host)) return *host;
        if (!UpperName(spelling).starts_with(kProgramDirectory)) continue;
        auto sibling = FindIgnoringCase(HostProgramDirectory(), spelling.substr(kProgramDirectory.size()));
        if (sibling && IsExecutable(*sibling)) return sibling;
    }
    return std::nullopt;
}

// What stands before the path, such as "@" or "-o", is kept.
std::string HostArgument(const std::string& argument) {
    const std::size_t colon = argument.find(":\\");
    if (colon == std::string::npos || colon == 0) return Cp437ToUtf8(argument);
    const auto host = HostPath(argument.substr(colon - 1));
    if (!host) return Cp437ToUtf8(argument);
    return Cp437ToUtf8(argument.substr(0, colon - 1)) + *host + (argument.ends_with('\\') ? "/" : "");
}

// For the time of a run: the line's descriptors block, as most programs expect.
class BlockingLine {
public:
    explicit BlockingLine(const std::optional<ChildLine>& line) {
        if (!line) return;
        for (const int fd : {line->input, line->output}) saved_.emplace_back(fd, ::fcntl(fd, F_GETFL));
        for (const auto& [fd, flags] : saved_) SetBlocking(fd, true);
    }
    BlockingLine(const BlockingLine&) = delete;
    BlockingLine& operator=(const BlockingLine&) = delete;
    ~BlockingLine() {
        for (const auto& [fd, flags] : saved_) ::fcntl(fd, F_SETFL, flags);
    }

private:
    std::vector<std::pair<int, int>> saved_;
};

std::optional<pid_t> Spawn(std::vector<std::string> words, const std::string& directory,
                           const std::optional<ChildLine>& line) {
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    const auto toNull = [&](int fd) { ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0); };
    const Console& console = TheConsole();
    if (line) {
        ::posix_spawn_file_actions_adddup2(&actions, line->input, STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions, line->output, STDOUT_FILENO);
    } else if (!console.HasTerminal()) {
        toNull(STDIN_FILENO);
        if (console.isSilent()) toNull(STDOUT_FILENO);
    }
    // Under sshd or socat, descriptor 2 may be the caller's line too.
    if (console.isSilent()) toNull(STDERR_FILENO);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    ::posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    ::posix_spawnattr_setsigdefault(&attributes, &signals);
    // In a session of its own, a hang-up reaches a script's children too, and none gets at the sysop's terminal.
    ::posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                               (line ? POSIX_SPAWN_SETSID : 0)));

    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return std::nullopt;
    return child;
}

// Makes this process the parent of its children's orphans, so that it can wait for them.
void AdoptOrphans(bool on) { ::prctl(PR_SET_CHILD_SUBREAPER, on ? 1 : 0); }

// The one way a child ends: as a hang-up would end it, with SIGHUP at once and SIGKILL to what is left after the
// grace. Returns once `targets.Left()` says that nothing is left; `targets.Send(signal)` signals all that is. For
// children of our own it neither allocates nor locks, since a run-time error ends the child on the line this way.
template <typename Targets>
void EndAsHangUp(Targets& targets) {
    const auto deadline = std::chrono::steady_clock::now() + kHangUpGrace;
    targets.Send(SIGHUP);
    while (targets.Left()) {
        if (std::chrono::steady_clock::now() > deadline) targets.Send(SIGKILL);
        ::poll(nullptr, 0, kWatchMilliseconds);
    }
}

// A child of ours, or with `group` all of its group: a script dies of the hang-up at once, while the program that
// it started may still hold the line, and would read what the next caller types. Reaps them as they end.
class OwnChildren {
public:
    OwnChildren(pid_t child, bool group) : child_(child), target_(group ? -child : child) {}
    // The child's status, once it has been reaped.
    std::optional<int> status() const { return reaped_ == child_ ? std::optional(status_) : std::nullopt; }
    bool ChildLeft() { return reaped_ == 0 && (reaped_ = ::waitpid(child_, &status_, WNOHANG)) == 0; }
    bool Left() { return ChildLeft() || (target_ < 0 && ::waitpid(target_, nullptr, WNOHANG) >= 0); }
    void Send(int signal) const { ::kill(target_, signal); }

private:
    pid_t child_;
    pid_t target_;
    pid_t reaped_ = 0;
    int status_ = 0;
};

// Marks the child that has the line for the time of the wait.
class LineChild {
public:
    LineChild(pid_t child, bool hasLine) {
        if (hasLine) lineChild = child;
    }
    LineChild(const LineChild&) = delete;
    LineChild& operator=(const LineChild&) = delete;
    ~LineChild() { lineChild = 0; }
};

std::optional<int> Await(pid_t child, const std::optional<ChildLine>& line) {
    const LineChild lineChildMark(child, line.has_value());
    const Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
    OwnChildren children(child, line.has_value());
    LineRelay* const relay = line ? line->relay : nullptr;
    while (children.ChildLeft()) {
        if (TerminationPending() || (line && line->hasCarrier && !line->hasCarrier())) {
            AdoptOrphans(line.has_value());
            EndAsHangUp(children);
            if (line) AdoptOrphans(false);
            break;
        }
        std::vector<pollfd> fds{{ended.get(), POLLIN, 0}};
        if (relay != nullptr) {
            std::vector<Watch> watches;
            relay->AddWatches(watches);
            for (const Watch& watch : watches) {
                fds.push_back(
                    {watch.fd, static_cast<short>((watch.read ? POLLIN : 0) | (watch.write ? POLLOUT : 0)), 0});
            }
        }
        ::poll(fds.data(), fds.size(), kWatchMilliseconds);
        if (relay != nullptr) relay->Serve();
    }
    const std::optional<int> status = children.status();
    if (!status || !WIFEXITED(*status)) return std::nullopt;
    return WEXITSTATUS(*status);
}

std::optional<int> Run(std::vector<std::string> words, const std::string& dosDirectory,
                       const std::optional<ChildLine>& line) {
    const auto directory = HostPath(dosDirectory.empty() ? CurrentDirectory() : dosDirectory);
    if (!directory) return std::nullopt;
    TheConsole().Release();
    // Where our own parent left it ignored, no exit code would ever arrive.
    std::signal(SIGCHLD, SIG_DFL);
    const BlockingLine blocking(line);
    const auto child = Spawn(std::move(words), *directory, line);
    return child ? Await(*child, line) : std::nullopt;
}

}  // namespace

std::optional<std::string> FindProgram(std::string_view program) {
    if (program.empty()) return std::nullopt;
    const std::string name(program);
    auto found = FindAt(name);
    if (found || name.find_first_of("\\/:") != std::string::npos) return found;
    return FindAt(std::string(kProgramDirectory) + name);
}

std::optional<int> RunChild(const ChildRequest& request) {
    const auto program = FindProgram(request.program);
    if (!program) return std::nullopt;
    std::vector<std::string> words{*program};
    for (const std::string& argument : request.arguments) words.push_back(HostArgument(argument));
    return Run(std::move(words), request.directory, request.line);
}

void EndChildOnLine() {
    const pid_t child = std::exchange(lineChild, 0);
    if (child == 0) return;
    AdoptOrphans(true);
    OwnChildren group(child, true);
    EndAsHangUp(group);
    AdoptOrphans(false);
}

namespace {

pid_t ParentOf(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold blanks; the state and the parent follow its closing one.
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream rest(line.substr(end + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

bool IsSameFile(const struct stat& one, const struct stat& other) {
    if (S_ISCHR(one.st_mode)) return S_ISCHR(other.st_mode) && one.st_rdev == other.st_rdev;
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool CarriesEntry(pid_t process, const std::string& entry) {
    std::ifstream environment("/proc/" + std::to_string(process) + "/environ", std::ios::binary);
    for (std::string word; std::getline(environment, word, '\0');) {
        if (word == entry) return true;
    }
    return false;
}

std::vector<pid_t> OthersOnDevice(const struct stat& device, const std::string& mark) {
    std::set<pid_t> ours;
    for (pid_t process = ::getpid(); process > 1 && ours.insert(process).second;) process = ParentOf(process);
    std::vector<pid_t> others;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto process = static_cast<pid_t>(std::stol(name));
        if (ours.contains(process) || !CarriesEntry(process, mark)) continue;
        std::error_code unreadable;
        for (const auto& open : std::filesystem::directory_iterator(entry.path() / "fd", unreadable)) {
            struct stat status {};
            if (::stat(open.path().c_str(), &status) == 0 && IsSameFile(device, status)) {
                others.push_back(process);
                break;
            }
        }
    }
    return others;
}

// The programs of another process of this port that have the device open: their groups, since a transfer program
// was started as the head of a group of its own, with all that it runs.
class Orphans {
public:
    Orphans(const struct stat& device, std::string mark) : device_(device), mark_(std::move(mark)) {}
    bool Left() {
        targets_.clear();
        for (const pid_t process : OthersOnDevice(device_, mark_)) {
            const pid_t group = ::getpgid(process);
            targets_.insert(group > 0 && group != ::getpgrp() ? -group : process);
        }
        return !targets_.empty();
    }
    void Send(int signal) const {
        for (const pid_t target : targets_) ::kill(target, signal);
    }

private:
    struct stat device_;
    std::string mark_;
    std::set<pid_t> targets_;
};

}  // namespace

bool EndOrphansOnLine(int line, std::string_view mark) {
    struct stat device {};
    if (mark.empty() || ::fstat(line, &device) != 0) return false;
    Orphans orphans(device, std::string(mark));
    if (!orphans.Left()) return false;
    EndAsHangUp(orphans);
    return true;
}

std::optional<int> RunShell() {
    if (!TheConsole().HasTerminal()) return std::nullopt;
    const std::string name = GetEnv("COMSPEC");
    const auto shell = name.starts_with('/') ? Cp437ToUtf8(name) : FindProgram(name);
    return Run({shell.value_or("/bin/sh")}, "", std::nullopt);
}

}  // namespace vlm::platform
