/*
 * Drives the editor through a simulated terminal and checks the saved file, the bytes sent or the
 * screen. Edit writes a file, queues the keys, runs the editor on 24 rows and returns what the
 * file holds afterwards. The keys must therefore end the editor themselves, or a step set with
 * After must do so. Such steps also let a test look at the screen between two groups of keys.
 */
#include "boardui/editor/fs_editor.h"

#include <gmock/gmock.h>

#include <random>

#include "comm/terminal/terminal_fixture.h"

namespace vlm {
namespace {

using testing::HasSubstr;

constexpr std::string_view kFile = "C:\\EDIT.TMP";

// "^K" stands for the control key, "|" for Enter.
std::string Keys(std::string_view text) {
    // A "^" needs a capital or a sign from "@" to "_" behind it. "^KB" gives Ctrl-K and a plain B,
    // "^K^B" two control keys.
    std::string keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        keys += text[i] == '^' ? static_cast<char>(text[++i] - '@') : text[i] == '|' ? '\r' : text[i];
    }
    return keys;
}

class EditorTest : public TerminalTest {
protected:
    // Texts have "|" for their line ends.
    std::string Edit(std::string_view text, std::string_view keys) {
        PutFile(kFile, Str_ReplaceAll(text, "|", "\r\n"));
        Type(Keys(keys));
        FsEditor(terminal, kFile, 24).Run();
        return Str_ReplaceAll(GetFile(kFile), "\r\n", "|");
    }
};

TEST_F(EditorTest, KeysChangeTheText) {
    const std::string x70(70, 'x');
    const std::string x79(79, 'x');
    const struct {
        std::string text, keys, result;
    } cases[] = {
        {"", "   |  |", "|"},
        {std::string(100, 'x') + "|", "", x79 + "x|"},
        {"", x70 + " fitting text", x70 + " fitting|text|"},
        {"", x70 + " wrappedword", x70 + "|wrappedword|"},
        {"", x79 + "yz", x79 + "|yz|"},
        {"next|", "^N" + x70 + " wrappedword", x70 + "|wrappedword|next|"},
        {"onetwo|three|", "^D^D^D|", "one|two|three|"},
        {"one|two|", "^X^H-", "one-two|"},
        {"one|two|", "^V^X^H!|T", "one!|Two|"},
        {"abc|", "^D^G^F^Hd^Ie", "ad        e|"},
        {"a|b|c|", "^X^Y^F^Fd^A^A>", ">a|c|d|"},
        {"a|b|", "^X\x1b[Kc\x1b[Hd\x1b[A\x1b[De", "ea|dbc|"},
        {"abc|", "\x1b[Fd\x1b[1~\x1b[3~\x1b[2~B\x1b[15~\x1b[4~e", "Bcde|"},
        {"a|b|", "^X^S^Sc", "a" + std::string(77, ' ') + "c|b|"},
        {"a|b|c|d|", "^KB^X^KK^X^X^KC", "a|b|c|a|b|d|"},
        {"a|b|c|d|", "^Kb^X^K^K^X^X^KV^KC", "c|a|b|a|b|d|"},
        {"a|b|c|d|", "^X^X^KB^X^KK^A^KV", "c|d|a|b|"},
        {"a|b|c|d|", "^X^KB^X^KK^A^N^KY!", "|a|!d|"},
        {"a|b|c|", "^X^KB^KY^KC^KV", "a|b|c|"},
        {"a|", "^KQNb", "ba|"},
    };
    for (const auto& [text, keys, result] : cases) {
        EXPECT_EQ(Edit(text, keys + "^K^X"), result) << keys;
    }
}

TEST_F(EditorTest, QuittingOrLosingTheCallerLeavesNoFile) {
    Edit("quote|", "text^K^QY");
    EXPECT_FALSE(Exists(kFile));
    // Nothing typed ends this second run; the dropped carrier does.
    After(5, [&] { port().SetCarrier(false); });
    Edit("quote|", "text");
    EXPECT_FALSE(Exists(kFile));
}

TEST_F(EditorTest, AFullTextRefusesMoreAndLosesNothing) {
    std::string text;
    for (int number = 1; number <= EditBuffer::kCapacity; ++number) text += std::to_string(number) + "|";
    EXPECT_EQ(Edit(text + "801|", "^E|^N^KC^F^F^X|^KK^A^A^KC^Z"), text);
    const std::string sent = Sent();
    for (const char* message : {"Top of the text", "The text is full", "No room for a line", "Block too large"}) {
        EXPECT_THAT(sent, HasSubstr(message));
    }
}

TEST_F(EditorTest, TheConsoleAsksBeforeEscSaves) {
    LinePort console{board, 0, true};
    Terminal local{console, session};
    // The "N" refuses to save, so editing goes on: Home and Delete take the "a" away before the
    // second Esc is answered with "Y".
    TypeLocally("ab\x1bN");
    PressLocally(ScanCode::Home);
    PressLocally(ScanCode::Delete);
    TypeLocally("\x1bY");
    FsEditor(local, kFile, 24).Run();
    EXPECT_EQ(GetFile(kFile), "b\r\n");
}

TEST_F(EditorTest, AfterABlockCommandTheScreenShowsText) {
    std::string text;
    for (int number = 1; number <= 60; ++number) text += "line " + std::to_string(number) + "|";
    const auto rowsWithText = [] {
        int rows = 0;
        // Rows 2 to 23 are the window, between the status line and the help line.
        for (int row = 2; row <= 23; ++row) rows += Row(row).starts_with("line ") ? 1 : 0;
        return rows;
    };
    After(1, [&] { Type(Keys("^R^R^R^KB^X^KK^C^C^C^C^KC")); });
    After(2, [&] { EXPECT_GE(rowsWithText(), 20); });
    After(3, [&] { Type(Keys("^KY")); });
    After(4, [&] { EXPECT_GE(rowsWithText(), 20); });
    After(5, [&] { Type(Keys("^K^X")); });
    EXPECT_THAT(Edit(text, ""), testing::EndsWith("line 59|line 60|"));
}

// The window sends only differences, so one wrong guess would stay on the screen.
TEST_F(EditorTest, TheScreenIsTheSameBeforeAndAfterARedraw) {
    const std::vector<std::string> strokes{"some words ", "more of the text ",
                                           "|",           "|",
                                           "^H",          "^G",
                                           "^E",          "^E",
                                           "^X",          "^S",
                                           "^D",          "^A",
                                           "^F",          "^N",
                                           "^Y",          "^R",
                                           "^C",          "^V",
                                           "^KB",         "^KK",
                                           "^KC",         "^KV",
                                           "^I"};
    // A fixed seed gives the same strokes in each run, so a failure can be repeated.
    std::mt19937 random(1);
    std::string before;
    for (int round = 0; round < 40; ++round) {
        std::string keys;
        for (int count = 0; count < 40; ++count) keys += strokes[random() % strokes.size()];
        // The closing "^KB" wipes any message that the last stroke left. Otherwise the redraw
        // would remove it and the two screens would differ. The keys are captured by value because
        // the string ends with its round.
        After(3 * round + 1, [&, keys] { Type(Keys(keys + "^KB")); });
        After(3 * round + 2, [&] {
            before = Screen();
            Type(Keys("^KR"));
        });
        After(3 * round + 3, [&] { EXPECT_EQ(Screen(), before); });
    }
    // The last round uses step 120, so the save comes after all comparisons.
    After(125, [&] { Type(Keys("^Z")); });
    // Shows that the strokes left real text, and that the screens compared weren't merely empty.
    EXPECT_GT(Edit("", "").size(), 500U);
}

}  // namespace
}  // namespace vlm
