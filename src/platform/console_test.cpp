/*
 * Feeds bytes to the key decoder, draws into the console's cells and compares what the painter
 * would send to a terminal. The painter remembers what it has painted, so the tests paint once to
 * set a starting point and then expect only the difference.
 */
#include "platform/key_decoder.h"
#include "platform/machine_fixture.h"
#include "platform/painter.h"

namespace vlm::platform {
namespace {

using Screen = MachineTest;

TEST(KeyDecoder, GivesPcKeys) {
    for (const auto& [bytes, expected] : std::initializer_list<std::pair<const char*, KeyDecoder::Input>>{
             {"\x13", Key{19, 31}},
             {"\x7F", Key{8, scan::kBackspace}},
             {"ä", Key{0x84, 0}},
             {"€", {}},
             {"\x1Bx", Key{0, 45}},
             {"\x1B\x31", Key{0, 120}},
             {"\x1BOP", Key{0, scan::kF1}},
             {"\x1B[21;3~", Key{0, 113}},
             {"\x1B[[E", Key{0, 63}},
             {"\x1B[1;5C", Key{0, scan::kCtrlRight}},
             {"\x1B[1;2A", Key{0, scan::kUp, true}},
             {"\x1B[4~", Key{0, scan::kEnd}},
             {"\x1B[<0;12;7m", MouseEvent{MouseEvent::Kind::Release, 0, 12, 7}},
         }) {
        KeyDecoder decoder;
        for (const char c : std::string_view(bytes)) {
            // Bytes go in one at a time, and no beginning of a sequence may give an input early:
            // after "\x1B[" the decoder has to go on waiting. The euro sign, which the code page
            // lacks, gives nothing even when complete.
            EXPECT_EQ(decoder.Next(false), std::nullopt) << bytes;
            decoder.Feed({&c, 1});
        }
        EXPECT_TRUE(decoder.Next(false) == expected) << bytes;
    }
}

TEST(KeyDecoder, TellsALoneEscapeByTheSilenceAfterIt) {
    KeyDecoder decoder;
    decoder.Feed("\x1B");
    EXPECT_EQ(decoder.Next(false), std::nullopt);
    // The same byte gives Escape once the argument says that nothing followed it.
    EXPECT_TRUE(decoder.Next(true) == KeyDecoder::Input(Key{27, scan::kEscape}));
}

TEST_F(Screen, LinesWrapAndScrollInsideTheWindow) {
    Console& console = TheConsole();
    // Clipped to columns 1 to 5 of rows 1 to 3.
    console.Fill({-5, -5, 5, 3}, {'.'});
    console.SetWindow({2, 2, 4, 3});
    console.MoveCursor({2, 2});
    // "abc" and "def" fill the two rows of the window. The wrap after "f" scrolls "abc" out, so
    // "def" stands in row 2 and "gh" in row 3, followed by a vacated blank.
    console.Print("abcdefgh");
    console.Scroll({1, 1, 5, 1}, -2, 0, {'<'});
    EXPECT_EQ(console.RowText(1) + console.RowText(2) + console.RowText(3), "...<<.def..gh .");
}

TEST_F(Screen, OnlyChangedCellsArePaintedAndControlBytesAsGlyphs) {
    Painter painter;
    painter.Reset({80, 25});
    painter.Paint(TheConsole());
    EXPECT_EQ(painter.Paint(TheConsole()), "");
    TheConsole().Put({10, 5}, {'\x1B', 0x1E});
    // Attribute 1E is foreground 14 on background 1, sent as 93 and 44. The byte 1B appears as an
    // arrow, as a raw escape would upset the terminal, and the cursor goes back to its place.
    EXPECT_EQ(painter.Paint(TheConsole()), "\x1B[5;10H\x1B[0;93;44m←\x1B[1;1H");
}

TEST_F(Screen, APictureIsPaintedInHalfBlocksUntilItIsTakenAway) {
    Picture picture;
    Painter painter;
    painter.Reset({80, 25});
    TheConsole().Print("text");
    TheConsole().ShowPicture(&picture);
    EXPECT_EQ(painter.Paint(TheConsole()).find("text"), std::string::npos);
    // A cell covers 8 by 14 pixels here, so these fill column 2 of row 2. The upper half is all
    // colour 4. The lower half has colour 1 on only four of its eight columns, so its blue is
    // averaged from 170 to 85.
    picture.Fill({8, 14, 15, 20}, 4);
    picture.Fill({8, 21, 11, 27}, 1);
    EXPECT_EQ(painter.Paint(TheConsole()), "\x1B[2;2H\x1B[38;2;170;0;0;48;2;0;0;85m▀");
    TheConsole().ShowPicture(nullptr);
    // The text was not printed again: the cells kept it beneath the picture.
    EXPECT_NE(painter.Paint(TheConsole()).find("text"), std::string::npos);
}

}  // namespace
}  // namespace vlm::platform
