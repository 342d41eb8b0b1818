/*
 * Runs real shell scripts as children, and checks the exit codes, files and signals that come of
 * them. Files written by the scripts carry their news back to the test, either as the result or as
 * the sign that a script is ready. The tests that lend a line end it from the carrier callback,
 * once the script has set its traps. The last test forks its processes itself, on a
 * pseudo-terminal, so they are strangers to RunChild when EndOrphansOnLine has to find them.
 */
#include "platform/child.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/machine_fixture.h"
#include "platform/process.h"

namespace vlm::platform {
namespace {

using Child = MachineTest;

TEST_F(Child, GetsEachValueAsOneUntouchedArgument) {
    PutScript("C:\\BIN\\show.bat", R"(printf '[%s]' "$@" > OUT; exit 3)");
    // With SIGCHLD ignored, the kernel throws away the status of a dead child and waiting for it
    // finds none, so the 3 expected below arrives only if RunChild copes with that setting.
    std::signal(SIGCHLD, SIG_IGN);  // as some parents leave it
    PutFile("C:\\Work\\List", "");
    // The byte 8E comes out as the UTF-8 letter, and the path behind "@" as the host path in the
    // case that the disk has: Work/List, not WORK/LIST.
    EXPECT_EQ(RunChild({"SHOW", {"A;B$X", "A%E1.ZIP", "two words", "*", "\x8E", "@C:\\WORK\\LIST"}, "C:\\WORK"}), 3);
    EXPECT_EQ(GetFile("C:\\WORK\\OUT"), "[A;B$X][A%E1.ZIP][two words][*][Ä][@" + driveC.path() + "/Work/List]");
}

TEST_F(Child, ThatCannotStartOrIsKilledHasNoExitCode) {
    PutFile("DATA.EXE", "");
    PutScript("suicide", "kill -9 $$");
    // Shows that the name is found, so that the missing exit code below comes from the signal and
    // not from a failed search.
    EXPECT_TRUE(FindProgram("C:\\SUICIDE.EXE"));
    for (const char* program : {"", "MISSING", "DATA.EXE", "SUICIDE.EXE", "/bin/true"}) {
        EXPECT_EQ(RunChild({program}), std::nullopt) << program;
    }
}

TEST_F(Child, OnTheLineIsHungUpWithTheCarrier) {
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends.data()), 0);
    const Descriptor line(ends[0]);
    const Descriptor caller(ends[1]);
    PutScript("DOOR.BAT", "trap 'exit 7' HUP; printf x; while :; do sleep 0.1; done");
    // The read does not block, so it fails, and the carrier stands, until the script has printed
    // its "x". The trap is set before that, so SIGHUP cannot come too early for it.
    const auto hasCarrier = [&] {
        char byte = 0;
        return ::read(caller.get(), &byte, 1) != 1;
    };
    EXPECT_EQ(RunChild({.program = "DOOR", .line = ChildLine{line.get(), line.get(), hasCarrier}}), 7);
    // The flag belongs to the open file, which the child shares, so a change made for the child
    // would outlast it if it were not undone.
    EXPECT_NE(::fcntl(line.get(), F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(Child, ThatWasHungUpIsAwaitedWithAllItStarted) {
    // The outer shell has no trap and dies by SIGHUP, hence no exit code. The inner one needs
    // another 0.3 seconds to write SAVED, which is there at the end only if RunChild waits for
    // more than its direct child.
    PutScript("DOOR.BAT", R"((trap 'sleep 0.3; : > SAVED; exit' HUP; : > UP; while :; do sleep 0.1; done) & wait)");
    const Descriptor line(::open("/dev/null", O_RDWR | O_CLOEXEC));
    const auto hasCarrier = [] { return !Exists("UP"); };
    EXPECT_EQ(RunChild({.program = "DOOR", .line = ChildLine{line.get(), line.get(), hasCarrier}}), std::nullopt);
    EXPECT_TRUE(Exists("SAVED"));
}

// Gives up after 500 tries of 10 ms, about five seconds.
bool Appears(const std::string& path) {
    for (int tries = 0; tries < 500 && !std::filesystem::exists(path); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(path);
}

// The entry of the environment by which the programs of a port are known.
constexpr const char* kPortVariable = "VLM_TEST_PORT";

TEST_F(Child, LeftOnTheLineByAKilledProgramOfThePortEndsWithAllItRuns) {
    const Descriptor modem(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(modem && ::grantpt(modem.get()) == 0 && ::unlockpt(modem.get()) == 0);
    const std::string device = ::ptsname(modem.get());
    const Descriptor line(::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    const std::string directory = driveC.path() + "/";
    // As a transfer program is started: the head of a group of its own, with the line as its input.
    const auto start = [&](const char* port, const std::string& script) {
        std::fflush(nullptr);
        // setsid makes the child's pid the number of its group as well, so a signal to -orphan at
        // the end also reaches the helper.
        const pid_t child = ::fork();
        if (child == 0) {
            ::setsid();
            ::dup2(line.get(), STDIN_FILENO);
            ::setenv(kPortVariable, port, 1);
            ::execl("/bin/sh", "sh", "-c", script.c_str(), nullptr);
            ::_exit(127);
        }
        return child;
    };
    // Its helper holds no line, and ends with it.
    const pid_t orphan = start("3", "(trap ': > " + directory + "HELPER.END; exit' HUP; : > " + directory +
                                        "HELPER.UP; while :; do sleep 0.1; done) </dev/null >/dev/null 2>&1 & : > " +
                                        directory + "ORPHAN.UP; while :; do sleep 0.1; done");
    // Has the same device as its input but another port in its environment, so only the mark keeps
    // it alive. exec leaves sleep with the pid that was returned here.
    const pid_t otherPort = start("4", ": > " + directory + "OTHER.UP; exec sleep 60");
    // HELPER.UP is written after the trap is set; without this wait the hang-up could kill the
    // helper before it can answer with HELPER.END.
    ASSERT_TRUE(Appears(directory + "HELPER.UP") && Appears(directory + "ORPHAN.UP") &&
                Appears(directory + "OTHER.UP"));

    EXPECT_TRUE(EndOrphansOnLine(line.get(), "VLM_TEST_PORT=3"));
    int status = 0;
    // WNOHANG: the process must be dead already when EndOrphansOnLine returns.
    EXPECT_EQ(::waitpid(orphan, &status, WNOHANG), orphan);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP);
    EXPECT_TRUE(Appears(directory + "HELPER.END"));
    // Zero means that this child is still running.
    EXPECT_EQ(::waitpid(otherPort, nullptr, WNOHANG), 0);
    // The test holds the line open too, but setenv ran only in the forked children, so it does not
    // carry the mark itself.
    EXPECT_FALSE(EndOrphansOnLine(line.get(), "VLM_TEST_PORT=3"));

    ::kill(-orphan, SIGKILL);
    ::kill(otherPort, SIGKILL);
    ::waitpid(otherPort, nullptr, 0);
}

}  // namespace
}  // namespace vlm::platform
