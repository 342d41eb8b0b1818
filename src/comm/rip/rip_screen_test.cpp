// The bytes that a RIP caller gets, and the screen's life.
#include <functional>

#include "comm/rip/rip_fixture.h"
#include "comm/rip/rip_tools.h"

namespace vlm {
namespace {

using testing::HasSubstr;
using RipScreenTest = RipTest;

// Frames each command as it goes over the line: Lines({"*"}) gives CR, "!|*", CR and LF.
std::string Lines(std::initializer_list<std::string_view> commands) {
    std::string bytes;
    for (const std::string_view command : commands) bytes.append("\r!|").append(command).append("\r\n");
    return bytes;
}

TEST(RipTools, EncodeNumbersAndTexts) {
    // The last value that fits is 1295, 35 * 36 + 35. 1296 would need the three digits 100, and -1
    // is taken as 65535, so both give blanks.
    for (const auto& [value, digits] :
         {std::pair{0, "00"}, {35, "0Z"}, {36, "10"}, {1295, "ZZ"}, {1296, "  "}, {-1, "  "}}) {
        EXPECT_EQ(RipTool_MegaNum2(value), digits);
    }
    // 65535 is 1 * 46656 + 14 * 1296 + 20 * 36 + 15, which are the digits 1, E, K and F.
    EXPECT_EQ(RipTool_MegaNum4(65535), "1EKF");
    // Small letters count like capitals, and the fifth character is not read.
    EXPECT_EQ(RipTool_MegaVal4("1ekf9"), 65535);
    EXPECT_EQ(RipTool_MegaVal2("7"), 7);
    // The lengths are given because the texts contain a NUL. Codes 0 and 27 lie just outside the
    // range that gets a caret.
    EXPECT_EQ(RipTool_CaretCodes(std::string_view("\0\x01\x1A\x1B", 4)), std::string_view("\0^A^Z\x1B", 6));
    // A caret before something other than a letter stays, and so does one at the end.
    EXPECT_EQ(RipTool_ControlCodes("A^Mb^m^1^"), "A\rb\r^1^");
    // The single backslash goes together with the line end after it. The one at the end of the
    // text goes alone.
    EXPECT_EQ(RipTool_Unescape("A\\|B\\\r\nC\\\\\\"), "A|BC\\");
}

TEST_F(RipScreenTest, SendsEachCommandAndPlayingThemDrawsTheSamePicture) {
    const RipButtonStyle style{40, 20, LabelPlace::Center, 34560, 2, 1, 2, 3, 4, 5, 6, 2, 8, 9};
    TermRip& r = rip();
    // The order matters, since each step works on what the earlier ones left: PutImage needs the
    // image of GetImage, Mouse comes after the fields are cleared, and Button needs the style.
    const std::pair<std::function<void()>, const char*> commands[] = {
        {[&] { r.ResetWindows(); }, "*"},
        {[&] { r.FillStyle(8, 1); }, "S0801"},
        {[&] {
             // 639 is 17 * 36 + 27, so HR, and 349 is 9 * 36 + 25, so 9P.
             r.Bar({0, 0, 639, 349});
         },
         "B0000HR9P"},
        {[&] { r.TextWindow(1, 2, 9, 4, true, 3); }, "w0102090413"},
        {[&] { r.ClearTextWindow(); }, "e"},
        {[&] { r.Home(); }, "H"},
        {[&] { r.GotoXY(3, 1); }, "g0301"},
        {[&] { r.EraseEol(); }, ">"},
        {[&] {
             r.Viewport({36, 72, 600, 324});
         },
         "v1020GO90"},
        {[&] { r.ClearViewport(); }, "E"},
        {[&] { r.Color(14); }, "c0E"},
        {[&] { r.OnePalette(3, 44); }, "a0318"},
        {[&] {
             r.Move({40, 80});
         },
         "m1428"},
        {[&] { r.Text("50% | more!\\"); }, R"(T50% \| more\!\\)"},
        {[&] { r.FontStyle(3, 1, 2); }, "Y03010200"},
        {[&] {
             r.TextXY({40, 108}, "Up");
         },
         "@1430Up"},
        {[&] {
             r.Pixel({72, 108});
         },
         "X2030"},
        {[&] {
             r.Circle({144, 144}, 30);
         },
         "C40400U"},
        {[&] {
             r.Fill({144, 144}, 14);
         },
         "F40400E"},
        {[&] { r.LineStyle(4, 0xF00F, 3); }, "=041BF303"},
        {[&] { r.WriteMode(1); }, "W01"},
        {[&] {
             r.Line({0, 1}, {360, 180});
         },
         "L0001A050"},
        {[&] {
             r.Rectangle({108, 109, 180, 181});
         },
         "R30315051"},
        {[&] {
             r.Oval({252, 144}, {10, 200}, 30, 20);
         },
         "O70400A5K0U0K"},
        {[&] {
             r.FilledOval({324, 144}, 30, 20);
         },
         "o90400U0K"},
        {[&] {
             // The angles take two digits each: 270 is 7 * 36 + 18, so 7I, and 90 is 2I.
             r.Arc({396, 144}, {270, 90}, 30);
         },
         "AB0407I2I0U"},
        {[&] {
             r.PieSlice({468, 144}, {0, 90}, 30);
         },
         "ID040002I0U"},
        {[&] {
             r.OvalPieSlice({540, 144}, {90, 360}, 30, 10);
         },
         "iF0402IA00U0A"},
        {[&] {
             r.GetImage({108, 109, 150, 140});
         },
         "1C3031463W0"},
        {[&] {
             r.PutImage({72, 216}, 4);
         },
         "1P2060040"},
        {[&] { r.WriteIcon("A!"); }, R"(1W0A\!)"},
        {[&] {
             r.LoadIcon({144, 216}, 1, true, "A!.ICN");
         },
         R"(1I406001110A\!.ICN)"},
        {[&] { r.KillMouseFields(); }, "1K"},
        {[&] { r.Mouse(1, 2, 3, 4, true, false, "Y|\r"); }, R"(1M00010203041000000Y\|^M)"},
        {[&] { r.ButtonStyle(style); }, "1B140K020QO002010203040506020809000000"},
        {[&] {
             // The hot key G is code 71, 1Z in base 36. The icon's name goes without its
             // extension, and the CR of the host command goes as ^M.
             r.Button({{252, 252, 0, 0}, 'G', ButtonType::Default, "LONGERTHAN12.ICN", "Go", "\r"});
         },
         "1U707000001Z20LONGERTHAN12<>Go<>^M"},
    };
    std::string all;
    for (const auto& [draw, command] : commands) {
        draw();
        // Sent hands over what has gone out since the last call, so each command is compared
        // alone.
        EXPECT_EQ(Sent(), Lines({command}));
        all += Lines({command});
    }
    // This must be a copy, because the restart and the replay draw afresh.
    const platform::Picture direct = picture();

    Restart();
    Play(all);
    EXPECT_TRUE(picture() == direct);
    // The point lies on the button, whose corner is at 252, 252. The Mouse command made field 1
    // before it.
    EXPECT_EQ(rip().mouse().FieldAt({260, 260}), 2);
    // Playing the commands sends them on again, byte for byte.
    EXPECT_EQ(Sent(), all);
}

TEST_F(RipScreenTest, CellsAreTheSameWithAndWithoutLocalGraphics) {
    // The last command sets a text window of columns 0 to 79 (27 in base 36) and rows 0 to 23
    // (0N), without wrap and with font size 2.
    const std::string start = Lines({"*", "1B00060201DU010F000F080700000F07000000", "w0000270N02"});
    for (const bool local : {true, false}) {
        terminal.settings().localRip = local;
        EXPECT_EQ(Restart(), start);
        rip().CellButton({69, 21, 79, 21}, kKeyEsc, "", "Esc", "\x1B");
        // In cells of 8 by 14 pixels, columns 69 to 79 span 544 to 631 and row 21 spans 280 to
        // 293. The button is 3 pixels smaller on each side. Code 27 has no caret form, so the host
        // command goes as it is.
        EXPECT_EQ(Sent(), Lines({"1UF77VHG820R00<>Esc<>\x1B"}));  // 547, 283 to 628, 290
    }
}

TEST_F(RipScreenTest, MovesCellsAndScrolls) {
    rip().FillCells({1, 1, 2, 1}, 4);
    // Source and target share column 2, so this holds only if the image is taken before the source
    // is cleared. Only pixels 0 to 7 stay black.
    rip().MoveCells({1, 1, 2, 1}, 2, 1, true);
    EXPECT_EQ(Extent(4), (platform::PixelRect{8, 0, 23, 13}));
    // The region is copied one pixel row down and its source is not cleared, so the colour now
    // covers rows 0 to 14.
    rip().CopyRegion(0, 0, 639, 99, 1);
    EXPECT_EQ(Extent(4), (platform::PixelRect{8, 0, 23, 14}));
    EXPECT_THAT(Sent(), testing::EndsWith(Lines({"1G0000HR2R0001"})));

    rip().FillCells({1, 1, 80, 25}, 2);
    rip().ResetWindows();
    // The reset leaves the colour in the lowest 12 pixel rows.
    EXPECT_EQ(Extent(2), (platform::PixelRect{0, 338, 639, 349}));
}

TEST_F(RipScreenTest, AnIconMayBeAsLargeAsTheScreen) {
    rip().FillCells({1, 1, 80, 25}, 5);
    rip().GetImage(platform::kWholePicture);
    rip().WriteIcon("ALL");
    // 640 * 350 pixels of four bits each make 112000 bytes, and the file holds a little more than
    // the pixels.
    EXPECT_GT(GetFile(RipPath("ALL.ICN")).size(), 112000U);
    // With the picture emptied, every pixel counted below comes from the icon file.
    rip().ClearViewport();
    rip().LoadIcon({0, 0}, 0, false, "ALL.ICN");
    EXPECT_EQ(Count(5), 640 * 350);
}

TEST_F(RipScreenTest, FollowingAnAnsiFileLocallySendsNoCommands) {
    rip().FillCells({1, 1, 2, 1}, 4);
    // Drops the bytes of the fill, so that the check below sees those of the file alone.
    Sent();
    // The text ends with a complete sequence, so ShowAnsiText holds nothing back.
    const std::string file = "\x1B[2J\x1B[5;5Htext\x1B[K";
    terminal.ShowAnsiText(file);
    EXPECT_EQ(Sent(), file);
    EXPECT_EQ(Count(4), 0);
}

TEST_F(RipScreenTest, SendsLongTextsInPiecesAndGivesUpOnAStalledLine) {
    const std::string text(20000, 'x');
    rip().SendText(text);
    EXPECT_EQ(Sent(), text);

    port().HoldOutput(true);
    const auto start = clock.Monotonic();
    rip().SendText(text);
    // Rounded, because the wait may overshoot the limit by a short delay.
    EXPECT_EQ(std::chrono::round<std::chrono::seconds>(clock.Monotonic() - start).count(), 30);
    EXPECT_FALSE(terminal.sessionEnded());
}

TEST_F(RipScreenTest, FallsBackToAnsiWithoutSoundFonts) {
    // Read once before the loop, as each pass overwrites the file.
    const std::string fonts = GetFile(RipPath("RIZARIV.CHR"));
    for (const auto& [bytes, reason] :
         {std::pair{"X" + fonts, "Error by init graph-driver"}, {fonts.substr(0, 100000), "Error by register Fonts"}}) {
        PutFile(RipPath("RIZARIV.CHR"), bytes);
        Restart();
        EXPECT_EQ(terminal.emulation(), Emulation::Ansi);
        EXPECT_THAT(LogText(), HasSubstr(reason));
        EXPECT_EQ(platform::TheConsole().picture(), nullptr);
    }
}

TEST_F(RipScreenTest, AsksForARedrawAfterAnExternalProgram) {
    platform::SetEnv("TEMP", board.dataDir);
    Swap_InitUnit(board);
    PutScript("C:\\DOOR.BAT", "exit 0");
    rip().FillCells({1, 1, 2, 1}, 4);
    // Cleared first, so that only the return to graphics can have set it below.
    terminal.SetScreenCleared(false);
    EXPECT_TRUE(Swap_RunCommand(board, nullptr, CommandLine("C:\\DOOR.BAT")));
    EXPECT_TRUE(terminal.screenCleared());
    EXPECT_EQ(platform::TheConsole().picture(), &picture());
    // The same picture object is shown again but its contents are gone, which is why a redraw is
    // asked for.
    EXPECT_EQ(Count(4), 0);
    Swap_ExitProc();
    platform::SetEnv("TEMP", "");
}

}  // namespace
}  // namespace vlm
