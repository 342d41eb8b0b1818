#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "comm/terminal/choice_menu.h"
#include "comm/terminal/rip_display_fixture.h"
#include "comm/terminal/terminal_fixture.h"
#include "foundation/startup/crash_report.h"

namespace vlm {
namespace {

using testing::Contains;
using testing::HasSubstr;
using InputTest = TerminalTest;

TEST_F(InputTest, FoldsCursorKeysAndKeepsOtherSequences) {
    terminal.settings().inputTable['q'] = 'Q';
    terminal.StuffKeys("s");
    Type("\x1B[C\x1B[Z\x1Bq\x1B");
    for (const int key : std::initializer_list<int>{'s', kKeyRight, kKeyEsc, '[', 'Z', kKeyEsc, 'Q', kKeyEsc}) {
        EXPECT_EQ(terminal.GetKey(), key);
    }

    PressLocally(ScanCode::Up);
    PressLocally(ScanCode::PageUp);
    EXPECT_EQ(terminal.GetKey(), kKeyUp);
    EXPECT_EQ(terminal.GetKey(), kKeyExtended);
    EXPECT_EQ(ScanCode{terminal.ReadScanCode()}, ScanCode::PageUp);
}

TEST_F(InputTest, EditsAField) {
    const struct {
        const char *start, *keys, *result;
        KeyCode endKey;
    } cases[] = {
        {"", "abcdefg\r", "abcde", kKeyDown},        {"toolong", "\b\x05", "tool", kKeyUp},
        {"ac", "\x1B[Db\x1B", "abc", kKeyEsc},       {"abc", "\x01\x07\x04\x16\x06!\x18", "b c!", kKeyDown},
        {"abcde", "\x13\x16\b\r", "abce", kKeyDown}, {"", "\xFF\t\b\x13x\r", "x", kKeyDown},
    };
    for (const auto& [start, keys, result, endKey] : cases) {
        std::string text = start;
        Type(keys);
        EXPECT_EQ(terminal.EditText(3, 2, text, 5, LetterCase::AsTyped), endKey) << result;
        EXPECT_EQ(text, result);
        EXPECT_EQ(Row(2), "  " + text);
        EXPECT_EQ(terminal.attribute(), 0x07);
    }
}

// Whatever a field was given, the first character that the caller types takes its place; an editing key keeps it.
TEST_F(InputTest, TypingOverAGivenValueReplacesIt) {
    const auto text = [&](std::string_view preset, int width, LetterCase letters) {
        return [=, this] { return terminal.InputText(1, 1, width, preset, letters); };
    };
    const auto asked = [&](std::string_view preset, int width, LetterCase letters) {
        return [=, this] { return terminal.AskTextMsg(TextId{20009}, "Name", preset, width, letters, 23); };
    };
    const auto number = [&](std::int32_t preset, int width) {
        return [=, this] { return std::to_string(terminal.InputNumber(1, 1, width, preset)); };
    };
    const auto askedNumber = [&](std::int32_t preset, int width) {
        return [=, this] { return std::to_string(terminal.AskNumberMsg(TextId{20009}, "Lines", width, preset, 23)); };
    };
    const struct {
        std::function<std::string()> field;
        const char *keys, *result;
    } cases[] = {
        {number(24, 2), "47\r", "47"},
        {number(24, 2), "\r", "24"},
        {number(24, 2), "x30\r", "30"},
        {number(24, 2), "\b5\r", "25"},
        {number(-1, 4), "42\r", "42"},
        {askedNumber(24, 2), "30\r", "30"},
        {askedNumber(24, 2),
         "\x06"
         "0\r",
         "24"},
        {text("*", 8, LetterCase::Upper), "feedsys\r", "FEEDSYS"},
        {asked("*", 8, LetterCase::Upper), "feedsys\r", "FEEDSYS"},
        {asked("01.01.1970", 10, LetterCase::AsTyped), "24.12.1994\r", "24.12.1994"},
        {asked("Re: Shopping", 20, LetterCase::AsTyped), "\x06!\r", "Re: Shopping!"},
        {asked("Re: Shopping", 20, LetterCase::AsTyped), "\x1B[DX\r", "Re: ShoppinXg"},
        {asked("Re: Shopping", 20, LetterCase::AsTyped), "\x01\x07\r", "e: Shopping"},
    };
    for (const auto& [field, keys, result] : cases) {
        Type(keys);
        EXPECT_EQ(field(), result) << keys;
    }
    Type("47\r");
    EXPECT_EQ(terminal.InputNumber(10, 3, 2, 24), 47);
    EXPECT_EQ(Row(3), "         47");
    Type("ab\r");
    EXPECT_EQ(terminal.InputText(10, 4, 12, "Re: Shopping", LetterCase::AsTyped), "ab");
    EXPECT_EQ(Row(4), "         ab");
}

TEST_F(InputTest, BackspaceWorksAtTheRightEdge) {
    Type("abc\bd\r");
    EXPECT_EQ(terminal.InputText(78, 2, 3, "", LetterCase::Upper), "ABD");
    EXPECT_EQ(Str_Trim(Screen()), "ABD");
}

TEST_F(InputTest, NumbersPasswordsAndCheckBoxes) {
    Type("1x2\r");
    EXPECT_EQ(terminal.InputNumber(1, 1, 4, 0), 12);

    terminal.GotoXY(1, 2);
    Type(" ab\xFFx\bcdef\r");
    EXPECT_EQ(terminal.InputMasked(4, '*', LetterCase::Upper), "ABC");
    EXPECT_EQ(Row(2), "****");
    Type("ab\x1B");
    EXPECT_EQ(terminal.InputMasked(4, ' ', LetterCase::AsTyped), "");

    bool checked = false;
    Type("   \x05");
    EXPECT_EQ(terminal.CheckBox(1, 3, checked), kKeyUp);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Row(3), "[X]");
}

TEST_F(InputTest, LostCarrierEndsEveryWait) {
    Type("ab");
    After(1, [&] { port().SetCarrier(false); });
    EXPECT_EQ(terminal.InputText(1, 1, 9, "preset", LetterCase::AsTyped), "");
    EXPECT_EQ(terminal.ReadKey(), kKeyNone);
    EXPECT_EQ(terminal.AskChoice3(1, 2, Answer::Yes), Answer::Cancel);
    terminal.WaitKeyPrompt(0, 0);
    EXPECT_LE(Date_Now(), platform::FakeClock::kStart + 2);
}

#ifdef VLM_CHECKED_BUILD
TEST_F(InputTest, ALoopThatReadsKeysAfterTheLineIsGoneIsStoppedLoudly) {
    port().SetCarrier(false);
    EXPECT_EXIT(
        {
            while (true) terminal.ReadKey();
        },
        testing::ExitedWithCode(kExitRuntimeError), "");
}
#endif

TEST_F(InputTest, ErrorMessageGivesUpWaiting) {
    Inp_SetError("No.");
    terminal.ShowPendingError(24);
    EXPECT_EQ(Row(24), Str_PadRight("No.", 70) + "<any key>");
    EXPECT_EQ(Date_Now(), platform::FakeClock::kStart + 30);
    EXPECT_FALSE(Inp_HasError() || terminal.sessionEnded());
}

TEST_F(InputTest, ValidatorFiltersAndHoldsTheField) {
    PutFile("C:\\NAME.VAL",
            "MaxLen: 1\r\n@inputvalidator\r\n; names\r\nStartChar:  AS\r\ncharssingle: .\r\nCharsNotAllow: #\r\n"
            "Char2Nd: .Y\r\nMinLen: 3\r\nMaxLen: 8\r\nNotAllowed: *sysop*\r\nno key\r\n");
    ASSERT_TRUE(Inp_LoadValidator(terminal, "C:\\NAME.VAL"));
    Inp_UseValidator(terminal);
    const auto input = [&](std::string_view keys) {
        Type(keys);
        return terminal.InputText(1, 1, 20, "", LetterCase::Upper);
    };
    EXPECT_EQ(input("xab..#\rb.\r"), "A.B.");
    EXPECT_EQ(input("sysops\r\b\b\r"), "SYSO");
    EXPECT_THAT(Sent(), HasSubstr("SYSOPS\a\x1B[1;33;40m\x1B[23;1H\x1B[KThis entry is not allowed here."));
    EXPECT_EQ(input("ay3456789\r\b\r"), "AY345678");
    EXPECT_EQ(input("\r"), "");

    EXPECT_FALSE(Inp_LoadValidator(terminal, "C:\\NONE.VAL"));
    EXPECT_EQ(input("#\r"), "#");
}

TEST_F(InputTest, FileNameFilterKeepsEightAndThree) {
    terminal.fieldRules().filter = Inp_FileNameFilter;
    Type(".a*ABCDEFGHI..TXTX\r");
    EXPECT_EQ(terminal.InputText(1, 1, 20, "", LetterCase::AsTyped), "ABCDEFGH.TXT");
}

TEST_F(InputTest, ChoiceMenuTakesHotKeysIdsAndTheHighlight) {
    const ChoiceSpec spec{.title = TextId{20000},
                          .items = {TextId{20021}, TextId{23803}, TextId{}, TextId{20022}},
                          .itemMask = 0b1101,
                          .defaultItem = TextId{26418},
                          .row = 5};
    const std::pair<const char*, int> cases[] = {
        {"n", 203}, {"s\r", 200}, {"\x04\r", 203}, {"\x13\r", kKeyEsc}, {"\x04\x04\x04\r", 200}, {"\xCB", 203},
    };
    for (const auto& [keys, id] : cases) {
        Type(keys);
        EXPECT_EQ(Choice_Ask(terminal, spec), id) << keys;
    }
    EXPECT_EQ(Row(5), "Choice: [Y]es|[N]o|Esc|");

    Type("\r\r");
    EXPECT_EQ(terminal.AskChoice3(1, 6, Answer::Cancel), Answer::Cancel);
    EXPECT_EQ(AttrAt(12, 6), 0x70);
    EXPECT_EQ(terminal.AskChoice3(1, 6, Answer{9}), Answer::Yes);
    // Each of the three answers has its key.
    Type("c");
    EXPECT_EQ(terminal.AskChoice3(1, 6, Answer::Yes), Answer::Cancel);
    EXPECT_EQ(Row(6), "[Y]es|[N]o|[C]ancel|");
}

TEST_F(InputTest, RipCallerGetsButtons) {
    RecordingRip& rip = RecordingRip::AttachTo(terminal);
    session.record.showHotKeys = true;
    Type("\xC9");
    EXPECT_EQ(terminal.AskChoice3(5, 2, Answer::Yes), Answer::No);
    terminal.ShowHotKeyLine();
    const auto calls = rip.TakeCalls();
    EXPECT_THAT(calls, Contains("CellButton 11,2-15,2 78 [N]o \xC9"));
    EXPECT_THAT(calls, Contains(HasSubstr("-80,24 255 [PM]")));
}

TEST_F(InputTest, CommandLineTakesTheKeysThatAreItsOwn) {
    terminal.ShowInputLine();
    terminal.SetInputLine("RE");
    Type("AX\bD\r");
    while (terminal.GetKey() != kKeyEnter) {
        terminal.EditInputLine();
        EXPECT_EQ(terminal.lastKey(), kKeyNone);
    }
    terminal.EditInputLine();
    EXPECT_EQ(terminal.lastKey(), kKeyEnter);
    EXPECT_EQ(terminal.inputLine(), "READ");
    EXPECT_EQ(Row(22), ">>:READ");

    // A console key without a meaning of its own reaches the reader as 0 and its scan code: Alt-X and then Alt-F.
    terminal.SetInputLine({});
    PressLocally(ScanCode{0x2D});
    PressLocally(ScanCode{0x21});
    TypeLocally("W\r");
    while (terminal.GetKey() != kKeyEnter) terminal.EditInputLine();
    EXPECT_EQ(terminal.inputLine(), "W");
}

// Read as characters, the scan codes of Alt-X, F7 and F8 would be "-", "A" and "B".
TEST_F(InputTest, AConsoleKeyWithoutAMeaningTypesNothingAtAnyPrompt) {
    ChoiceMenu menu(terminal);
    menu.SetTitle("Reply:", 5);
    menu.AddItem(1, 0, 0, "[P]rivately", 'P');
    menu.AddItem(2, 0, 0, "In the [a]rea", 'A');
    menu.AddItem(3, 0, 0, "[B]oth", 'B');
    menu.Show();
    const struct {
        std::function<std::string()> prompt;
        const char *keys, *result;
    } cases[] = {
        {[&] { return terminal.InputMasked(20, '.', LetterCase::Upper); }, "secret\r", "SECRET"},
        {[&] { return terminal.InputMasked(40, ' ', LetterCase::Upper); }, "joe\r", "JOE"},
        {[&] { return terminal.InputText(1, 1, 20, "", LetterCase::AsTyped); }, "joe\r", "joe"},
        {[&] { return std::string(1, static_cast<char>(menu.Run())); }, "p", "P"},
        {[&] { return std::string(1, static_cast<char>(menu.Run())); }, "\r", "P"},
    };
    for (const auto& [prompt, keys, result] : cases) {
        for (const int scanCode : {0x2D, 0x41, 0x42}) PressLocally(ScanCode{static_cast<KeyCode>(scanCode)});
        Type(keys);
        EXPECT_EQ(prompt(), result) << keys;
    }

    // Nor does one that the sysop presses while a caller's Esc waits for the rest of its sequence.
    Type("\x1b");
    timeline.After(std::chrono::milliseconds(100), [&] {
        PressLocally(ScanCode{0x2D});
        Type("x");
    });
    EXPECT_EQ(terminal.GetKey(), kKeyEsc);
    EXPECT_EQ(terminal.GetKey(), 'x');

    // A key with a meaning still does its job there.
    PressLocally(ScanCode::F5);
    PressLocally(ScanCode::End);
    Type("\b\r");
    EXPECT_EQ(terminal.InputText(1, 1, 20, "joe", LetterCase::AsTyped), "jo");
    EXPECT_EQ(session.call.state.granted, 300);
}

}  // namespace

}  // namespace vlm
