/*
 * Lets simulated time pass with Tick commands and looks at row 1 to see whether the stars have
 * covered the text.
 */
#include "foundation/io/screen_saver.h"

#include "platform/console.h"
#include "platform/machine_fixture.h"

namespace vlm {
namespace {

using ScreenSaverTest = platform::MachineTest;

TEST_F(ScreenSaverTest, CoversAnIdleScreenUntilAKeyBringsItBack) {
    const auto idle = [](ScreenSaver& saver, int seconds) {
        for (int tenth = 0; tenth < seconds * 10; ++tenth) {
            saver.Control(ScreenSaver::Command::Tick);
            Timer_Delay(100);
        }
        return platform::TheConsole().RowText(1).starts_with("Waiting");
    };
    Scr_WriteAt("Waiting", 1, 1, 7);
    ScreenSaver off(0);
    EXPECT_TRUE(idle(off, 100));

    ScreenSaver saver(60);
    EXPECT_TRUE(idle(saver, 59));
    // The 60 seconds run out within these 30, after the 59 above.
    EXPECT_FALSE(idle(saver, 30));
    saver.Control(ScreenSaver::Command::Stop);
    // Without a fresh start of the idle time at Stop, the screen would be covered here.
    EXPECT_TRUE(idle(saver, 59));

    ScreenSaver::Fly();
    EXPECT_EQ(platform::TheConsole().RowText(13), "");
}

}  // namespace
}  // namespace vlm
