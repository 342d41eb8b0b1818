/*
 * Runs HyperText_Show on a small help file with typed keys and checks the rows, the log and the
 * pending error. The Show helper also requires that all keys are taken, so a viewer that leaves
 * too early fails as well. The last test walks through the starter manual instead.
 */
#include "boardui/help/hyper_text.h"

#include "boardui/screen_fixture.h"
#include "comm/terminal/rip_display_fixture.h"

namespace vlm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class HyperTextTest : public ScreenTest {
protected:
    HyperTextTest() {
        // START has three entries but only two references, GRID and OTHER name the same topic,
        // BARE has no entry, and CUT ends before its text.
        PutFile("C:\\TEST.HLP",
                "@NextSide\nSide: Start\nSideRefs: other @exit\n@BeginText\nplain\\F4red\\! \\q \\Fz { \\\n"
                "{~O~ther} {!E~x~it} {Nowhere}\n@EndText\n"
                "@NEXTSIDE\nSIDE: BARE\n@BEGINTEXT\nNo entry\n@ENDTEXT\n"
                "@NEXTSIDE\nSIDE: GRID OTHER\nSIDECURSOR\nSIDEREFS: START MISSING @EXIT\n@BEGINTEXT\n"
                "  {~S~tart} {~M~issing}\n  {~L~eave}\n@ENDTEXT\n"
                "@NEXTSIDE\nSIDE: CUT\n");
    }

    bool Show(std::string_view topic, const std::string& keys) {
        Type(keys);
        const bool shown = HyperText_Show(terminal, "C:\\TEST.HLP", topic, 2, 20);
        EXPECT_TRUE(TookAllKeys());
        return shown;
    }
};

TEST_F(HyperTextTest, FollowsItsEntriesUntilOneLeaves) {
    terminal.ClearScreen();
    // The o opens OTHER at once, and Enter takes its first entry back to START. Two steps down
    // reach Nowhere, entry 3 with only two references, so Enter changes nothing; one step up is
    // Exit.
    EXPECT_TRUE(Show("", kEsc + "o\r" + kDown + kDown + "\r" + kUp + "\r"));
    EXPECT_THAT(Rows(2, 20), ElementsAre("plainred \\q \\Fz { \\", "Other Exit Nowhere"));
    EXPECT_EQ(Term_AttrFore(AttrAt(6, 2)), 4);
    EXPECT_NE(Term_AttrFore(AttrAt(5, 2)), 4);
    EXPECT_THAT(BoxLog(), HasSubstr("HyperText: Illegal color by Topic: START"));

    EXPECT_TRUE(Show("grid", kDown + "\r"));
    EXPECT_FALSE(Inp_HasError());
    // True although MISSING does not exist, since the result speaks for the first topic only.
    EXPECT_TRUE(Show("grid", kRight + "\r"));
    EXPECT_EQ(Inp_TakeError(), "The help has no topic MISSING.");
}

TEST_F(HyperTextTest, GivesARipCallerButtons) {
    RecordingRip& rip = RecordingRip::AttachTo(terminal);
    EXPECT_TRUE(Show("", "X"));
    // Exit fills columns 7 to 10 of row 3; its big button takes one row more above and below.
    EXPECT_THAT(rip.TakeCalls(), Contains("CellButton 7,2-10,4 88 Exit X"));
}

TEST_F(HyperTextTest, ReportsWhatItCannotShow) {
    EXPECT_FALSE(Show("bare", ""));
    EXPECT_FALSE(Show("cut", ""));
    EXPECT_FALSE(HyperText_Show(terminal, "C:\\NO.HLP", "", 2, 20));
    EXPECT_EQ(Inp_TakeError(), "The help file NO.HLP is missing.");
    for (const char* entry : {"Hotkey/Menuentry by Topic: BARE not found", "\"@BeginText\" by Topic: CUT not found",
                              "Error open helpfile: C:\\NO.HLP"}) {
        EXPECT_THAT(BoxLog(), HasSubstr(entry));
    }
}

TEST_F(HyperTextTest, TheStarterManualIsWhole) {
    Type("cnnnnnncx");
    EXPECT_TRUE(HyperText_Show(terminal, "C:\\BOX\\HELP\\VELMORA.HLP", "", 2, 19));
    EXPECT_TRUE(TookAllKeys());
    // Faults within a topic are logged with this prefix, so a broken reference or head would show
    // here.
    EXPECT_THAT(BoxLog(), Not(HasSubstr("HyperText")));
}

}  // namespace
}  // namespace vlm
