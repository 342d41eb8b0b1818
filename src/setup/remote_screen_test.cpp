/*
 * Drives RemoteScreen over a port in memory and checks the exact bytes sent, the keys received and
 * the exit code for a blocked line.
 */
#include "setup/remote_screen.h"

#include <gmock/gmock.h>

#include "comm/port/memory_port_fixture.h"
#include "platform/machine_fixture.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using platform::Key;
using platform::TheConsole;

class RemoteScreenTest : public platform::MachineTest {
protected:
    // Two seconds outlast the update interval, so this Update sends; a plain Update right
    // afterwards does not.
    std::string Sent(RemoteScreen& screen) {
        clock.Advance(2s);
        screen.Update();
        return port.TakeSent();
    }

    MemoryPort port;
};

TEST_F(RemoteScreenTest, SendsChangedCellsOnlyAndNeverTheLast) {
    RemoteScreen screen(port, {.avatar = true, .updateTicks = 18});
    EXPECT_EQ(std::ranges::count(Sent(screen), ' '), 80 * 25 - 1);

    TheConsole().Put({80, 2}, {'\x10', 0x07});
    TheConsole().Put({1, 3}, {' ', 0x9F});
    TheConsole().Put({80, 25}, {'x', 0x07});
    screen.Update();
    EXPECT_EQ(port.TakeSent(), "");
    // Cell {80, 2} needs a cursor code (row 0x02, column 0x50). {1, 3} follows by wrapping and
    // needs none, and its 0x9F loses the blink bit to become 0x1F. The change at {80, 25} is the
    // last cell and stays unsent.
    EXPECT_EQ(Sent(screen), "\x16\x08\x02\x50<\x16\x01\x1F \x16\x08\x01\x01");

    TheConsole().Resize(80, 28);
    const std::string again = Sent(screen);
    EXPECT_TRUE(again.starts_with('\x0C'));
    EXPECT_EQ(std::ranges::count(again, ' '), 80 * 28 - 1);
}

TEST_F(RemoteScreenTest, QueuesEveryKey) {
    RemoteScreen screen(port, {});
    // The suffix keeps the zero byte in the string, and the split keeps "\x1B" and 'b' from being
    // read as one hex number.
    port.Receive("a\r\0\x48\x1B[B\x1B"s + "b\x1B");
    screen.Update();
    std::vector<Key> keys;
    while (const auto key = TheConsole().TakeKey()) keys.push_back(*key);
    EXPECT_EQ(keys, (std::vector<Key>{{'a', 0}, {13, 0x1C}, {0, 0x48}, {0, 0x50}, {27, 1}, {'b', 0}, {27, 1}}));
}

TEST_F(RemoteScreenTest, ALineThatTakesNothingEndsTheProgram) {
    MemoryPort narrow(100, 100);
    narrow.HoldOutput(true);
    RemoteScreen screen(narrow, {});
    EXPECT_EXIT(Sent(screen), testing::ExitedWithCode(10), "");
}

}  // namespace
}  // namespace vlm
