#include "foundation/util/screen.h"

#include "platform/codepage.h"
#include "platform/machine_fixture.h"

namespace vlm {
namespace {

using platform::TheConsole;
using ScreenTest = platform::MachineTest;

std::string Row(int row) { return platform::Cp437ToUtf8(TheConsole().RowText(row)); }
int AttrAt(int column, int row) { return TheConsole().At({column, row}).attribute; }

TEST_F(ScreenTest, TextWrapsAtTheRealWidthAndStopsAtTheEnd) {
    Scr_SetMode(0x2A);
    Scr_WriteAt("abcd", 1, 99, 0x17);
    Scr_WriteChars("X", 2, 1);
    EXPECT_EQ(Row(2), "Xd");
    EXPECT_EQ(AttrAt(1, 2), 0x17);

    Scr_WriteLine("", 1, 100, 0x20);
    Scr_WriteAt("yz", 40, 100, 7);
    Scr_SetAttr(INT32_MAX, INT32_MAX, INT32_MAX, 0x70);
    EXPECT_EQ(Row(1), std::string(98, ' ') + 'a');
    EXPECT_EQ(Row(2), "Xd");
    EXPECT_EQ(Row(40), std::string(99, ' ') + 'y');
}

TEST_F(ScreenTest, AFrameComesAndGoes) {
    Scr_WriteAt("under\x84neath", 2, 1, 0x9E);
    const SavedRect saved = Scr_SaveRect({-3, -3, 200, 3});
    Scr_DrawFrame({1, 1, 7, 3}, 0x17, 0x1E, "Hi");
    EXPECT_EQ(Row(1) + Row(2) + Row(3), "╒═Hi══╕│     │eath╘═════╛");
    Scr_DrawFrame({1, 1, 7, 3}, 0x17, 0x1E, "A long title");
    EXPECT_EQ(Row(1), "╒A lon╕");

    Scr_RestoreRect(saved);
    EXPECT_EQ(Row(1) + Row(2), "underäneath");
    EXPECT_EQ(AttrAt(6, 2), 0x9E);
}

TEST_F(ScreenTest, TheStatusLineHighlightsBraces) {
    StatusLine_Show("an earlier text");
    StatusLine_Show("{F1} Help");
    EXPECT_EQ(Row(25), "F1 Help");
    EXPECT_EQ(AttrAt(2, 25), 0x1E);
    EXPECT_EQ(AttrAt(3, 25), 0x1F);
    EXPECT_EQ(AttrAt(80, 25), 0x1F);
}

TEST_F(ScreenTest, AFileStandsForScrollLock) {
    EXPECT_FALSE(ScrollLockOn());
    PutFile("C:\\scroll.lck", "");
    EXPECT_TRUE(ScrollLockOn());
}

}  // namespace
}  // namespace vlm
