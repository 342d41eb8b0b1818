/*
 * Drives a Terminal through its drawing calls and checks both of its outputs: the bytes that go
 * down the line, read with Sent(), and the text copy of the screen, read with Row(), Screen() and
 * AttrAt(). Sent() hands over only what has gone out since it was last called, so each check
 * covers the operations just before it. Cursor, colour and emulation carry over from step to step
 * within a test, which makes the order of the steps part of the expected result. One test feeds
 * the sent bytes to a separate screen emulator in Python and compares its text with the copy.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <random>

#include "comm/terminal/rip_display_fixture.h"
#include "comm/terminal/terminal_fixture.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using OutputTest = TerminalTest;

// The low four bits of an attribute are the foreground, the next three the background, and the top
// bit is blink. Bright or blink can be switched off only by a full reset, after which the rest
// must be stated again: 0x9E to 0x1E drops blink, so bright, yellow and blue follow the 0. PC and
// ANSI number red and blue the other way round, so background 1 becomes 44 and 4 becomes 41.
TEST(AnsiColorCode, SendsOnlyWhatChanges) {
    const struct {
        TextAttr from, to;
        const char* code;
    } cases[] = {
        {0x07, 0x07, ""},          {0x0F, 0x07, "\x1B[0m"},         {0x07, 0x1E, "\x1B[1;33;44m"},
        {0x07, 0x87, "\x1B[5m"},   {0x9E, 0x1E, "\x1B[0;1;33;44m"}, {0x1E, 0x4E, "\x1B[41m"},
        {0x8F, 0x87, "\x1B[0;5m"}, {0xF0, 0x0F, "\x1B[0;1;37;40m"},
    };
    // The unary plus promotes the attributes to int, so a failure shows numbers instead of raw
    // characters.
    for (const auto& [from, to, code] : cases) EXPECT_EQ(Term_AnsiColorCode(from, to), code) << +from << " " << +to;
}

TEST_F(OutputTest, SpeaksEachEmulation) {
    // The cases are one continuous run and cannot be reordered: the second GotoXY sends nothing
    // because the cursor is already there. AVATAR counts are raw bytes, so the P in the area codes
    // is 80 columns. An ANSI scroll sets the margins, goes to the edge row, sends a line feed or a
    // reverse index there, and lifts the margins again.
    const struct {
        void (*operation)(Terminal&);
        const char* ansi;
        const char* avatar;
    } cases[] = {
        {[](Terminal& t) { t.GotoXY(10, 5); }, "\x1B[5;10H", "\x16\x08\x05\x0A"},
        {[](Terminal& t) { t.GotoXY(10, 5); }, "", ""},
        {[](Terminal& t) { t.CursorLeft(0); }, "", ""},
        {[](Terminal& t) { t.CursorLeft(2); }, "\x1B[2D", "\x16\x05\x16\x05"},
        {[](Terminal& t) { t.CursorUp(); }, "\x1B[A", "\x16\x03"},
        {[](Terminal& t) { t.ClrEol(); }, "\x1B[K", "\x16\x07"},
        {[](Terminal& t) { t.EraseScreen(); }, "\x1B[2J", "\x0C"},
        {[](Terminal& t) { t.GotoXY(1, 1); }, "\x1B[1;1H", "\x16\x08\x01\x01"},
        {[](Terminal& t) { t.ClearLines(2, 3); }, "\x1B[2;1H\x1B[K\x1B[B\x1B[K\x1B[B",
         "\x16\x08\x02\x01\x16\x0D\x03 \x02P"},
        {[](Terminal& t) { t.InsertChar(); }, "\x1B[1@", "\x16\x09\x16\x19\x01 \x01\x16\x06"},
        {[](Terminal& t) { t.DeleteChar(); }, "\x1B[1P", "\x16\x05\x16\x0E\x16\x06"},
        {[](Terminal& t) { t.ScrollArea(2, 9, ScrollDirection::Up); }, "\x1B[2;9r\x1B[9;1H\n\x1B[r",
         "\x16\x0A\x01\x02\x01\x09P"},
        {[](Terminal& t) { t.ScrollArea(2, 9, ScrollDirection::Down); }, "\x1B[2;9r\x1B[2;1H\x1BM\x1B[r",
         "\x16\x0B\x01\x02\x01\x09P"},
    };
    for (const Emulation emulation : {Emulation::Ansi, Emulation::Avatar, Emulation::Plain}) {
        // The cursor must not be at 10,5 when a pass begins, or its first case would send nothing.
        terminal.SetEmulation(emulation);
        for (const auto& [operation, ansi, avatar] : cases) {
            operation(terminal);
            EXPECT_EQ(Sent(), emulation == Emulation::Ansi ? ansi : emulation == Emulation::Avatar ? avatar : "");
        }
    }
}

TEST_F(OutputTest, ColoursObeyEmulationAndBlinkSetting) {
    terminal.SetColor(kColorKeep, kColorKeep, true);
    terminal.SetEmulation(Emulation::AnsiMono);
    terminal.SetColor(14, 1);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(terminal.attribute(), 0x07);

    terminal.settings().noBlink = false;
    terminal.SetEmulation(Emulation::Avatar);
    // Only three bits hold the background, so 9 becomes 1 and the attribute is 0x1E. Blink travels
    // as a code of its own, and the next colour change, which does not ask for blink, goes out
    // without it.
    terminal.SetColor(14, 9, true);
    terminal.SetColor(kColorKeep, 4);
    EXPECT_EQ(Sent(), "\x16\x01\x1E\x16\x02\x16\x01\x4E");
}

TEST_F(OutputTest, MasksTheCopyAndTranslatesTheLine) {
    terminal.settings().outputTable['a'] = 'A';
    terminal.SetLocalMask(true);
    // The mask changes only the copy, where blanks stay blanks, and the output table changes only
    // the line.
    terminal.Write("ab c");
    EXPECT_EQ(Sent(), "Ab c");
    EXPECT_EQ(Row(1), ".. .");

    // The mask goes off first, so that the check below shows a refusal and not the state left from
    // above.
    terminal.SetLocalMask(false);
    session.record.noPrivacyMask = true;
    terminal.SetLocalMask(true);
    EXPECT_FALSE(terminal.LocalMask());

    // Cleared so that only the sysop flag can be the reason for the second refusal.
    session.record.noPrivacyMask = false;
    session.record.sysop = true;
    terminal.SetLocalMask(true);
    EXPECT_FALSE(terminal.LocalMask());
}

TEST_F(OutputTest, LocalSessionSendsNothingAndNeedsNoCarrier) {
    LinePort console(board, 0, true);
    Terminal local(console, session);
    local.SetLocalMask(true);
    local.WriteAt(3, 2, "hi");
    TypeLocally("x");
    EXPECT_EQ(local.GetKey(), 'x');
    EXPECT_TRUE(local.Online());
    // The text is readable although the mask was asked for.
    EXPECT_EQ(Row(2), "  hi");
}

TEST_F(OutputTest, LongTextWaitsForRoomAndArrivesWhole) {
    const std::string text(30000, 'x');
    port().HoldOutput(true);
    // SendRaw is already waiting when this releases the output.
    After(50, [&] { port().HoldOutput(false); });
    terminal.SendRaw(text);
    EXPECT_EQ(Sent(), text);
    EXPECT_FALSE(terminal.sessionEnded());

    // This time nothing releases the output. SendRaw has to give up and end the session instead of
    // waiting for ever, so this part comes last.
    port().HoldOutput(true);
    terminal.SendRaw(text);
    EXPECT_TRUE(terminal.sessionEnded());
}

// A full row must leave the line break pending. If the 80th character scrolled at once, NewLine
// would scroll a second time and the dashes would end up on row 23.
TEST_F(OutputTest, CopyScrollsOnAfterAFullLastRow) {
    terminal.WriteAt(1, 25, std::string(80, '-'));
    terminal.NewLine();
    terminal.Write("next");
    EXPECT_EQ(Row(24), std::string(80, '-'));
    EXPECT_EQ(Row(25), "next");
}

// Nothing reaches the right edge, where terminals differ.
TEST_F(OutputTest, AnIndependentEmulatorShowsWhatTheCopyShows) {
    // The fixed seed lets a failing run be repeated.
    std::mt19937 random(1);
    // Gives 1 to most, both included, which suits columns and rows that count from 1.
    const auto upTo = [&](int most) { return static_cast<int>(random() % static_cast<unsigned>(most)) + 1; };
    const std::function<void()> operations[] = {
        [&] { terminal.WriteLineAt(upTo(60), upTo(25), "line"); },
        [&] { terminal.SetColor(upTo(15), upTo(7)); },
        [&] { terminal.InsertChar(); },
        [&] { terminal.DeleteChar(); },
        [&] { terminal.NewLine(); },
        [&] { terminal.Backspace(); },
        [&] { terminal.CursorUp(upTo(3)); },
        [&] { terminal.CursorLeft(upTo(9)); },
        [&] { terminal.CursorRight(upTo(9)); },
        [&] { terminal.DrawBar(upTo(60), 12, upTo(20)); },
        [&] { terminal.ClearLines(upTo(10) + 6, upTo(10)); },
        [&] { terminal.ShowAnsiText("\x1B[1;33mansi\x1B[2D\x1B[K\r\n\x1B[3Cfile"); },
        [&] {
            // The top is 1 to 10 and the bottom 11 to 25, so the area has at least two rows.
            terminal.ScrollArea(upTo(10), 10 + upTo(15), ScrollDirection{upTo(2) == 1});
            // Setting scroll margins moves the cursor on ANSI terminals, so it is placed anew
            // before more text follows.
            terminal.GotoXY(upTo(60), upTo(25));
        },
    };
    terminal.ClearScreen();
    for (int step = 0; step < 600; ++step) {
        terminal.WriteAt(upTo(50), upTo(25), std::to_string(step));
        operations[upTo(std::size(operations)) - 1]();
        // The mark shows where the operation left the cursor, so a wrong position becomes a
        // difference in the text.
        terminal.Write("+");
    }

    PutFile("C:\\SENT", Sent());
    // The shell takes the script in single quotes, so the Python code inside may use only double
    // quotes. The raw string leaves the \n for Python to read.
    const std::string emulate =
        "cd '" + driveC.path() + "' && PYTHONPATH='" + VLM_SOURCE_DIR + R"sh(/tests' /usr/bin/python3 -B -c '
from harness.screen import Screen
screen = Screen(None, "cp437")
screen.feed(open("SENT", "rb").read())
open("SHOWN", "w", encoding="cp437").write(screen.text + "\n")')sh";
    ASSERT_EQ(std::system(emulate.c_str()), 0);
    // Only the text is compared, not the colours.
    EXPECT_EQ(GetFile("C:\\SHOWN"), Screen());
}

TEST_F(OutputTest, RipFallsBackToAnsiOrDrawsByCells) {
    terminal.SetEmulation(Emulation::Rip);
    EXPECT_EQ(terminal.emulation(), Emulation::Ansi);

    RecordingRip& rip = RecordingRip::AttachTo(terminal);
    EXPECT_THAT(rip.TakeCalls(), ElementsAre("ResetWindows", "DefaultButtonStyle", "TextWindow 0 0 79 23 0 2"));
    terminal.GotoXY(10, 5);
    terminal.CursorLeft(3);
    terminal.InsertChar();
    terminal.ScrollArea(2, 4, ScrollDirection::Up);
    // The text window counts from 0, so 10,5 becomes 9 4, and a relative move goes out as an
    // absolute one. Cells are 8 by 14 pixels here: scrolling rows 2 to 4 up copies rows 3 and 4,
    // pixels 28 to 55, to pixel 14, then clears row 4.
    EXPECT_THAT(rip.TakeCalls(), ElementsAre("GotoXY 9 4", "GotoXY 6 4", "MoveCells 7,5-79,5 8 5 1",
                                             "CopyRegion 0 28 639 55 14", "FillCells 1,4-80,4 0"));
    EXPECT_EQ(Sent(), "");
}

TEST_F(OutputTest, ReplayIsTheSameWhereverTheBlocksAreCut) {
    // Clearing the screen near the start gives each round the same beginning and removes "gone".
    // In ;3H the empty first number is passed over, so 3 is the row. The question mark ends its
    // code, which leaves 7h as plain text.
    const std::string text =
        "gone\x1B[2J\x1B[1;31;44mred\x1B[;3Hthird\x1B[s\x1B[2;4fab\x1B[2D\x1B[@\x1B[u!\x1B[?7h\r\n"
        "\x19-\x05\x16\x19\x02xy\x02\x16\x08\x05\x0A\x16\x0D\x1E#\x02\x03\x16\x04\x16\x04z\x1B[Jz";
    // Each block size cuts the codes at other places, down to single bytes, so the reader has to
    // keep its state between calls.
    for (std::size_t size = 1; size <= text.size(); ++size) {
        for (std::size_t start = 0; start < text.size(); start += size) terminal.ShowAnsiText(text.substr(start, size));
        ASSERT_EQ(Sent(), text) << size;
        ASSERT_EQ(Str_TrimRight(Screen()), "red\n    ab\nthird!7h\n-----xyxy\n         ###\n         ###\n          z")
            << size;
        ASSERT_EQ(AttrAt(1, 1), 0x1C);
        ASSERT_EQ(AttrAt(10, 5), 0x1E);
    }
}

TEST_F(OutputTest, ReplayHoldsBackAnOpenCodeButNotForEver) {
    terminal.ShowAnsiText("a\x1B[1;3");
    EXPECT_EQ(Sent(), "a");
    terminal.ShowAnsiText(std::string(300, '9'));
    // The five held characters and the 300 digits all go out once the code has grown too long to
    // be one.
    EXPECT_EQ(Sent().size(), 305U);
}

TEST_F(OutputTest, DisplayFileSuitsLanguageAndEmulation) {
    board.portData.displayDir = "C:\\BOX\\SCREENS\\";
    PutFile("C:\\BOX\\SCREENS\\NEWS.AVT", "port news");
    // The folder outranks the extension: this file wins over the port's own NEWS.AVT even for an
    // AVATAR caller. Within one folder the extension of the emulation wins.
    PutFile("C:\\BOX\\DISPLAY\\NEWS.ANS", "english news");
    PutFile("C:\\BOX\\SCREENS\\LOGO.ANS", "ansi logo");
    PutFile("C:\\BOX\\SCREENS\\LOGO.AVT", "avatar logo");
    PutFile("C:\\X.TXT", "full path");
    terminal.SetEmulation(Emulation::Avatar);
    for (const auto& [name, content] : {std::pair{"NEWS", "english news"},
                                        {"LOGO", "avatar logo"},
                                        {"LOGO.ANS", "ansi logo"},
                                        {"C:\\X.TXT", "full path"}}) {
        EXPECT_TRUE(terminal.ShowFile(name));
        EXPECT_EQ(Sent(), std::string(content) + "\x16\x01\x0F");
    }
    EXPECT_FALSE(terminal.ShowFile("NONE"));

    terminal.SetEmulation(Emulation::Ansi);
    terminal.ShowFile("LOGO");
    // Only the end is compared, so what went out ahead of the file does not matter.
    EXPECT_THAT(Sent(), EndsWith("ansi logo\x1B[0;1;37;40m"));

    terminal.SetEmulation(Emulation::AnsiMono);
    terminal.ShowFile("LOGO");
    EXPECT_EQ(Sent(), "ansi logo");
    EXPECT_EQ(terminal.attribute(), 0xF0);
}

}  // namespace
}  // namespace vlm
