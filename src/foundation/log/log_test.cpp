/*
 * Checks the log's text functions on tables of cases, and its files, echo and panels through the
 * fixture's board and console. The expected lines are spelled out in full, so a change of the line
 * format shows up in many of these tests. The last test runs several processes against one shared
 * file.
 */
#include "foundation/log/log.h"

#include <set>

#include "foundation/foundation_fixture.h"
#include "foundation/log/log_panels.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using LogTest = FoundationTest;

TEST(LogInsertArgs, FillsPlaceholdersInOrder) {
    // Each row holds the text, the arguments and the result. The rows cover repeated blanks, too
    // few arguments, empty and unclosed groups, the list that keeps placeholders, and a value that
    // itself contains "%S".
    const std::vector<std::array<std::string_view, 3>> cases = {
        {"<%S|%s>", " A.TXT  B.TXT C ", "<A.TXT|B.TXT>"},
        {"<%S|%S>", "A.TXT", "<A.TXT|>"},
        {"<%S|%S|%S>", "", "<|%S|%S>"},
        {"<%S|%S>", "$[two words]$ third", "<two words|third>"},
        {"<%S|%S>", "$[]$ $[ b ]$", "<| b >"},
        {"<%S|%S>", "a b$[c]$", "<a|bc>"},
        {"<%S|%S>", "$[open end", "<$[open|end>"},
        {"<%S|%S>", "<no>", "<%S|%S>"},
        {"<%S|%S>", "50%SALE b", "<50%SALE|b>"},
    };
    for (const auto& [text, arguments, expected] : cases) EXPECT_EQ(Log_InsertArgs(text, arguments), expected);
    // The end mark inside the value comes out with a blank in it, and the argument after the group
    // is still found.
    EXPECT_EQ(Log_InsertArgs("%S|%S", Log_Group("a]$ b") + " c"), "a] $ b|c");
}

TEST_F(LogTest, LinesAreEchoedAlwaysAndWrittenByLevel) {
    board.globData.boxLogLevel = 2;
    Log_UpdateLevel(board);
    // Level 2 equals the limit and is still written. The leading blank shows that the file gets
    // the text trimmed while the echo does not.
    Log_Write(" plain %S", 2, LogCategory::None);
    Log_WriteUnit("UNIT", "lost %S", "X.DAT", 0, LogCategory::Error);
    // Above the limit, so it is missing from the error file as well, despite its category.
    Log_Write("chatty", 5, LogCategory::Error);
    Log_Exit();
    Log_Write("closed", 0, LogCategory::Error);

    const std::string error = "24.12.1994 18:05 01 UNIT: lost X.DAT [Error]\r\n";
    EXPECT_EQ(LogText(), "24.12.1994 18:05 01 plain %S\r\n" + error);
    EXPECT_EQ(ErrorLogText(), error);
    EXPECT_EQ(shown, "18:05  plain %S\r\n18:05 UNIT: lost X.DAT\r\n18:05 chatty\r\n18:05 closed\r\n");
}

TEST(LogHarmless, ShowsControlBytesAsCarets) {
    // The text with a zero byte is given with its length of 10, because a plain literal would end
    // at that byte.
    const std::vector<std::array<std::string_view, 2>> cases = {
        {"HOS\x1B[2J\x1B]0;PWNED\aTILE", "HOS^[[2J^[]0;PWNED^GTILE"},
        {std::string_view("a\0b\tc\r\nd\x7F\x1F", 10), "a^@b^Ic^M^Jd^?^_"},
        {"gr\x81\xE1 \xFE \x9B ^ plain", "gr\x81\xE1 \xFE \x9B ^ plain"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Log_Harmless(text), shown);
}

// Another program's log: its line ends stay as they were, a lone CR would overwrite the line on the screen.
TEST(LogHarmless, KeepsTheLineEndsOfAWholeText) {
    // The rows tell a lone CR from one before a line feed, and a ^Z within the text from those at
    // its end.
    const std::vector<std::array<std::string_view, 2>> cases = {
        {"one\r\ntwo\nthree", "one\r\ntwo\nthree"},
        {"Subj: \x1B]0;X\a\r\nfake\rover\r\n\r\n", "Subj: ^[]0;X^G\r\nfake^Mover\r\n\r\n"},
        {"a\x1A\x1B[2J\r\nlast\r\n\x1A", "a^Z^[[2J\r\nlast\r\n"},
        {"\r", "^M"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Log_HarmlessLines(text), shown);
}

// The same whichever way a line comes in: its arguments, its unit, the error file and the console's echo.
TEST_F(LogTest, NoLineHoldsAControlByteButItsEnd) {
    Log_WriteUnit("\x1B]0;T\a", "File %S\r\nforged line", "A\x1B[2J.ZIP", 0, LogCategory::Error);
    Log_Write("Tic-Area: HOS\x1B[2J\x9B\aTILE", 0, LogCategory::Tic);

    const std::string error = "24.12.1994 18:05 01 ^[]0;T^G: File A^[[2J.ZIP^M^Jforged line [Error]\r\n";
    EXPECT_EQ(LogText(), error + "24.12.1994 18:05 01 Tic-Area: HOS^[[2J\x9B^GTILE [Tic]\r\n");
    EXPECT_EQ(ErrorLogText(), error);
    EXPECT_EQ(shown, "18:05 ^[]0;T^G: File A^[[2J.ZIP^M^Jforged line\r\n18:05 Tic-Area: HOS^[[2J\x9B^GTILE\r\n");
}

TEST_F(LogTest, CaretsDoNotCutOffTheCategory) {
    // The 160 characters fit into the room for the text, but the carets widen the line to 338. The
    // tag must survive, so the cut has to come before the widening.
    Log_Write("File " + std::string(150, '\x1B') + "A.ZIP", 0, LogCategory::Error);
    std::string carets;
    for (int escape = 0; escape < 150; ++escape) carets += "^[";
    EXPECT_EQ(LogText(), "24.12.1994 18:05 01 File " + carets + "A.ZIP [Error]\r\n");
}

TEST_F(LogTest, APortMayHaveALogOfItsOwn) {
    board.globData.mailerLogPerPort = true;
    Log_Open(OnPort(7), LogKind::Rivurir);
    // The unit is cut from 40 to 30 characters and the text from 300 first to 200, then to the 194
    // that are left beside the tag.
    Log_WriteFile(std::string(40, 'u'), std::string(300, 't'), "", 0, LogCategory::Mailer);
    // The line keeps its length, and a long text gives way to the category.
    const std::string line = "24.12.1994 18:05 07 " + std::string(30, 'u') + ": " + std::string(194, 't') + " [Mailer]";
    EXPECT_EQ(GetFile("C:\\BOX\\LOG\\RIVURIR.07"), line + "\r\n");
    EXPECT_FALSE(Exists("C:\\BOX\\LOG\\RIVURIR.LOG"));
}

TEST_F(LogTest, PanelsKeepTheirOwnCursors) {
    Log_InitPanels();
    // Status text goes to the lower panel and log lines to the upper one, so the calls below
    // switch between the two cursors.
    Log_SetHooks({Log_WriteLowerPanel, Log_WriteUpperPanel});
    Log_Show("low");
    Log_Write("first", 0, LogCategory::None);
    // Continues "low" in the lower panel although a log line was written to the upper one in
    // between.
    Log_ShowLine("er");
    Log_Panels().panelMode = true;
    Log_Show("sec");
    // The cursor stands behind "sec", so no time is put in front; the next line starts a row and
    // gets one.
    Log_ShowLine("ond");
    Log_ShowLine("third");

    const platform::Console& console = platform::TheConsole();
    EXPECT_EQ(console.RowText(15), " lower");
    EXPECT_EQ(console.RowText(3) + console.RowText(4) + console.RowText(5), " 18:05 first 18:05 second 18:05 third");
}

TEST_F(LogTest, PortsShareOneLogWithNothingLostOrTorn) {
    constexpr int kLines = 300;
    ASSERT_TRUE(RunInProcesses(4, [&](int port) {
        Log_Open(OnPort(port), LogKind::Bbs);
        // Counting from 1000 gives each number four digits, so all lines are equally long and a
        // torn one is found by its size.
        for (int line = 0; line < kLines; ++line) Log_Write(std::to_string(1000 + line), 0, LogCategory::Bbs);
        return true;
    }));
    std::set<std::string> seen;
    for (const std::string& line : Str_Words(LogText(), "\r\n")) {
        ASSERT_EQ(line.size(), std::string_view("24.12.1994 18:05 01 1000 [BBS]").size()) << line;
        // Skips the 17 characters of date and time, which leaves port, number and tag: a key that
        // differs for each line written.
        seen.insert(line.substr(17));
    }
    // The set drops duplicates, so 1200 entries mean that each line of the four processes arrived.
    EXPECT_EQ(seen.size(), 4U * kLines);
}

}  // namespace
}  // namespace vlm
