/*
 * Types keys into menu windows and checks the command line they leave, the rows they draw and the
 * cache files they write. Choose runs one selection; a test that keeps its window goes on from
 * where the last choice left it. The steps of a test build on each other, as a file or cache
 * written by one is there for the next.
 */
#include "boardui/screen_fixture.h"
#include "boardui/windows/area_windows.h"
#include "boardui/windows/window_file.h"
#include "comm/terminal/rip_display_fixture.h"

namespace vlm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;

class WindowTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    // The command line that the keys leave.
    std::string Choose(MenuWin& window, const std::string& keys) {
        // Both outlive a choice. A leftover flag would end MenuWin_Select at the first key, and a
        // leftover text could pass for the new command.
        terminal.SetScreenCleared(false);
        terminal.SetInputLine("");
        Type(keys);
        EXPECT_TRUE(MenuWin_Select(terminal, window));
        EXPECT_TRUE(TookAllKeys());
        return terminal.inputLine();
    }

    std::unique_ptr<MenuWin> FromFile(const std::string& lines, int top = 3, int bottom = 20) {
        PutFile(board.portData.textDir.str() + "TEST.WIN", lines);
        return Script_OpenWindowFile(
            terminal, {.fileName = "TEST.WIN", .cacheName = "", .top = top, .bottom = bottom, .start = {1, 1}});
    }

    // The first two numbers place an item in the grid that the cursor keys walk, the next two on
    // the screen. Down from ONE at 1,1 skips the empty 1,2 and lands on TWO at 1,3; Right from
    // there reaches THREE at 2,3.
    const std::string menu =
        "; three\nINIT,TEST.MNU\nMENU,1,1,2,5,[AB] One,ONE,2,3\nMENU,1,3,2,7,[AC] Two,TWO,2,3\n"
        "MENU,2,3,40,7,[ZZ] Three,THREE,2,3,TRUE\n";
};

TEST_F(WindowTest, ChoosesByCursorTypingAndClick) {
    RecordingRip& rip = RecordingRip::AttachTo(terminal);
    const std::string click = "\xFA\x28\x07\x31\x07";
    const std::vector<std::pair<std::string, std::string>> cases{{"\r", "ONE"},
                                                                 {kUp + kLeft + kRight + "\r", "ONE"},
                                                                 {kDown + "\r", "TWO"},
                                                                 {kDown + kRight + "\r", "THREE"},
                                                                 {kDown + "a\r", "ONE"},
                                                                 {"ac", "TWO"},
                                                                 {"ax 1\r", "ax 1"},
                                                                 {click, "THREE"},
                                                                 {"\xFA\x01\x01\x02\x02\r", "ONE"}};
    // Each case opens a new window, so the cursor starts at 1,1 again. "a" fits both AB and AC and
    // moves to ONE, "ac" is complete and chooses without Enter, and "ax 1" fits no item and stays
    // as typed text. The click in the last case belongs to no item and is swallowed.
    for (const auto& [keys, command] : cases) EXPECT_EQ(Choose(*FromFile(menu), keys), command) << keys;
    EXPECT_THAT(rip.TakeCalls(), Contains("CellMouseField 40,7-49,7 " + click));
}

// A script that cleared the screen has the window drawn anew after each key, so the choice ends there.
TEST_F(WindowTest, AfterAClearedScreenTheChoiceEndsAtTheFirstKey) {
    const std::unique_ptr<MenuWin> window = FromFile(menu);
    terminal.SetScreenCleared(true);
    Type(kDown + "\r");
    EXPECT_FALSE(MenuWin_Select(terminal, *window));
    EXPECT_FALSE(TookAllKeys());
    // Down was taken, and Enter still waits for whoever reads next.
    EXPECT_EQ(terminal.ReadKey(), '\r');
}

TEST_F(WindowTest, AFileThatMakesNoWindowIsNamedInTheLog) {
    for (const std::string lines : {"", "MENU,1,1,2,5,[AB] One,ONE,2,3\n"}) EXPECT_EQ(FromFile(lines), nullptr);
    EXPECT_EQ(Script_OpenWindowFile(terminal, {.fileName = "GONE.WIN"}), nullptr);
    EXPECT_THAT(BoxLog(), testing::HasSubstr("Window-File: \"" + board.portData.textDir.str() +
                                             "TEST.WIN\" makes no window: it needs an INIT line [Parse]"));
    EXPECT_THAT(BoxLog(),
                testing::HasSubstr(R"(Window-File: "GONE.WIN" not found in C:\BOX\SCRIPTS\ or C:\BOX\TEXT\ [)"));
}

TEST_F(WindowTest, TakesItsCacheOnlyWhenThatCoversItsRows) {
    EXPECT_EQ(FromFile(menu)->itemCount(), 3U);
    // Pins the size of the cache: with three items 149 + 657 = 806 bytes, so a change to what is
    // stored shows up here.
    EXPECT_EQ(GetFile(ui.TempFile("TEST.MNU")).size(), 149U + 3 * 219);
    // Rows 5 to 20 lie within the cached 3 to 20, so the items come from the cache, though this
    // text has no MENU line.
    EXPECT_EQ(FromFile("INIT,TEST.MNU\n", 5, 20)->itemCount(), 3U);
    // WINDOW asks for row 24, below the cached 20, so the text itself is parsed and yields no
    // items.
    EXPECT_EQ(FromFile("WINDOW,3,24\nINIT,TEST.MNU\n")->itemCount(), 0U);
}

class AreaWindowTest : public WindowTest {
protected:
    // The names probe the sorting: "-" comes before "/" and "0" after it, so A-1 stands before the
    // branch of A, and A0 behind it. H is unlisted but has a listed area below it. N is no area
    // itself, just the path of two.
    AreaWindowTest()
        : WindowTest(AreaText("/X", "50000000", "type = SubMenu") + AreaText("/X/A", "50010000") +
                     AreaText("/X/A-1", "50020000") + AreaText("/X/A/IN", "50010100") + AreaText("/X/A0", "50030000") +
                     AreaText("/X/H", "50040000", "listedByName = no") + AreaText("/X/H/IN", "50040100") +
                     AreaText("/X/HB", "50050000") + AreaText("/X/M", "50060000", "type = SubMenu") +
                     AreaText("/X/N/H", "50070100", "listedByName = no") + AreaText("/X/N/IN", "50070200")) {}

    // With the lines drawn as "|", "`" and "-".
    static Texts Tree(int first, int last) {
        Texts rows = Rows(first, last);
        for (std::string& row : rows) {
            for (const auto& [from, to] : {std::pair{"\xC3", "|"}, {"\xC0", "`"}, {"\xC4", "-"}}) {
                row = Str_ReplaceAll(row, from, to);
            }
        }
        return rows;
    }

    std::string lastCache;
};

TEST_F(AreaWindowTest, TreeShowsAreasAndBranchesButNothingBelowAHiddenArea) {
    TreeMenuWin tree(ui, 3, 18, lastCache);
    tree.Build("/X/", 2);
    EXPECT_THAT(Tree(3, 18), ElementsAre("[PM]", " `<X]", "  |-[A]", "  |-[A-1]", "  |+[A>", "  |-[A0]", "  |-[HB]",
                                         "  |+[M>", "  `+[N>"));
    EXPECT_EQ(record.menu, "MENU /X/");
    EXPECT_EQ(Choose(tree, kUp + "\r"), "B /X");
    EXPECT_EQ(Choose(tree, "/hb"), "*50050000");
    // N has one listed area, IN, and its number comes back without Enter.
    EXPECT_EQ(Choose(tree, "/n" + kRight), "*50070200");
    EXPECT_EQ(Choose(tree, kEsc + "/m\r"), "");
    EXPECT_THAT(Rows(3, 18), ElementsAre("[Keine Unterbretter]"));
    EXPECT_EQ(Choose(tree, kLeft + "\r"), "*50060000");
    EXPECT_THAT(lastCache, EndsWith(".3"));
}

TEST_F(AreaWindowTest, LongLevelScrollsDownAndUpAgain) {
    for (int number = 10; number < 90; ++number) {
        AreaRec area = Area("/X/A");
        area.name = "/X/M/" + std::to_string(number);
        area.number = "5006" + std::to_string(number) + "00";
        area.dir = "";
        ASSERT_TRUE(Area_Add(*databases.areas, area));
    }
    TreeMenuWin tree(ui, 3, 7, lastCache);
    tree.Build("/X/M/", 3);
    const Texts start = Rows(3, 7);
    // Ninety steps are more than the 80 areas, so the cursor has to stop at the last one.
    EXPECT_EQ(Choose(tree, Times(90, kDown) + "\r"), "*50068900");
    EXPECT_THAT(Tree(6, 7), ElementsAre("   |-[88]", "   `-[89]"));
    EXPECT_LE(tree.itemCount(), 61U);
    EXPECT_EQ(Choose(tree, Times(90, kUp) + "\r"), "PM");
    EXPECT_EQ(Rows(3, 7), start);

    NumMenuWin numbers(ui, 3, 7, lastCache);
    numbers.Build("50060000", 3);
    // Two areas share a row, so the right column holds 40, and 50 steps reach its end at 89.
    EXPECT_EQ(Choose(numbers, kRight + Times(50, kDown) + "\r"), "*50068900");
}

TEST_F(AreaWindowTest, NumbersOpenMenusAndEscGoesUp) {
    NumMenuWin numbers(ui, 3, 18, lastCache);
    numbers.Build("00000001", 1);
    EXPECT_EQ(Choose(numbers, kEsc + "5005"), "*50050000");
    // 04 is missing because H is unlisted, 07 because no area has the number 50070000.
    EXPECT_THAT(Rows(3, 18),
                ElementsAre(Str_PadRight("[01] Title 50010000", 40) + "[02] Title 50020000",
                            Str_PadRight("[03] Title 50030000", 40) + "[05] Title 50050000", "[06] Title 50060000"));
    EXPECT_EQ(Choose(numbers, "06" + kEsc + kEsc + "0101"), "*01010000");
    EXPECT_TRUE(Exists(ui.TempFile("50000000.N2")));
}

TEST_F(AreaWindowTest, LeavesNoCacheForTheNextCaller) {
    TreeMenuWin tree(ui, 3, 18, lastCache);
    tree.Build("/", 1);
    // The caller changes between Build and SaveIfCached: what was built for one must not be saved
    // for another.
    LogIn("BERT");
    tree.SaveIfCached();
    EXPECT_EQ(lastCache, "");
}

}  // namespace
}  // namespace vlm
