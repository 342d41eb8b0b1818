#include "platform/child.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "platform/machine_fixture.h"

namespace vlm::platform {
namespace {

using Child = MachineTest;

TEST_F(Child, GetsEachValueAsOneUntouchedArgument) {
    PutScript("C:\\BIN\\show.bat", R"(printf '[%s]' "$@" > OUT; exit 3)");
    std::signal(SIGCHLD, SIG_IGN);  // as some parents leave it
    PutFile("C:\\Work\\List", "");
    EXPECT_EQ(RunChild({"SHOW", {"A;B$X", "A%E1.ZIP", "two words", "*", "\x8E", "@C:\\WORK\\LIST"}, "C:\\WORK"}), 3);
    EXPECT_EQ(GetFile("C:\\WORK\\OUT"), "[A;B$X][A%E1.ZIP][two words][*][Ä][@" + driveC.path() + "/Work/List]");
}

TEST_F(Child, ThatCannotStartOrIsKilledHasNoExitCode) {
    PutFile("DATA.EXE", "");
    PutScript("suicide", "kill -9 $$");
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
    const auto hasCarrier = [&] {
        char byte = 0;
        return ::read(caller.get(), &byte, 1) != 1;
    };
    EXPECT_EQ(RunChild({.program = "DOOR", .line = ChildLine{line.get(), line.get(), hasCarrier}}), 7);
    EXPECT_NE(::fcntl(line.get(), F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(Child, ThatWasHungUpIsAwaitedWithAllItStarted) {
    PutScript("DOOR.BAT", R"((trap 'sleep 0.3; : > SAVED; exit' HUP; : > UP; while :; do sleep 0.1; done) & wait)");
    const Descriptor line(::open("/dev/null", O_RDWR | O_CLOEXEC));
    const auto hasCarrier = [] { return !Exists("UP"); };
    EXPECT_EQ(RunChild({.program = "DOOR", .line = ChildLine{line.get(), line.get(), hasCarrier}}), std::nullopt);
    EXPECT_TRUE(Exists("SAVED"));
}

}  // namespace
}  // namespace vlm::platform
