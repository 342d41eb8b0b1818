#include "boardui/search/searches.h"

#include "boardui/screen_fixture.h"
#include "foundation/isam/matrices.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kEnd = "  (end of the list)";

class SearchTest : public ScreenTest {
protected:
    SearchTest() : ScreenTest(Records()) { session.record.screenLines = 6; }

    static std::string Records() {
        std::string records = "[system PEER]\nnetName = PEERNET\nforwards = yes\nlocalSysop = yes\nsysops[1] = BERT\n" +
                              AreaText("/S0", "50000000", "readLevel = 0");
        for (const std::string digit : {"1", "2", "3", "4", "5", "6", "7"}) {
            records += AreaText("/S" + digit, "5" + digit + "000000");
        }
        for (const std::string level : {"10", "30", "31"}) {
            records += "[user U" + level + "]\nrealName = User Number" + level + "\ncity = Kiel\nreadLevel = " + level +
                       "\nshowDetails = " + (level == "10" ? "yes\n" : "no\n");
        }
        return records + "[user U20]\nrealName = Hidden User\nreadLevel = 20\nhidden = yes\n";
    }

    Texts Areas(const std::string& keys) {
        Type(keys + kEsc);
        EXPECT_TRUE(Search_Areas(ui, {"/S*", AreaFilter::Any, 1}, 6));
        return Rows(3, 5);
    }
};

TEST_F(SearchTest, PagesRepeatTheirLastRowAndSkipNothing) {
    const Texts first{"> /S1", "  /S2", "  /S3"};
    const Texts second{"> /S3", "  /S4", "  /S5"};
    EXPECT_EQ(Areas("p"), first);
    EXPECT_EQ(Areas("n"), second);
    EXPECT_EQ(Areas(Times(3, kDown)), second);
    EXPECT_EQ(Areas("nnnnn"), (Texts{"> /S7", kEnd}));
    EXPECT_EQ(Areas("nnppn"), second);
    EXPECT_EQ(Areas("nnnnppp"), first);
}

TEST_F(SearchTest, TheBlankSwitchesSubscriptions) {
    Areas("  " + kUp + " nnn  ");
    const auto news = UserNews_Open(board);
    news->SetUser(record.user.newsRow);
    for (const auto& [name, on] : {std::pair{"/S1", true}, {"/S2", false}, {"/S6", false}, {"/S7", true}}) {
        EXPECT_EQ(news->IfOn(Area(name).newsColumn), on) << name;
    }
    EXPECT_EQ(Areas("").front(), ">*/S1");
}

TEST_F(SearchTest, OnlyItsOwnSysopFeedsASystem) {
    EXPECT_FALSE(Search_SystemAreas(ui, "NOBODY", "*", 6));
    EXPECT_EQ(Inp_TakeError(), "There is no system NOBODY.");
    EXPECT_FALSE(Search_SystemAreas(ui, "PEER", "*", 6));
    EXPECT_EQ(Inp_TakeError(), "You are not the sysop of PEER.");

    LogIn("BERT");
    Type(" " + kEsc);
    EXPECT_TRUE(Search_SystemAreas(ui, "PEER", "/S2", 6));
    EXPECT_TRUE(Forward_Open(board)->IfOn(Area("/S2").forwardRow, "PEER"));
}

TEST_F(SearchTest, UsersAreListedByLevelWithTheDetailsThatTheyAllow) {
    Type("\r" + kEsc);
    EXPECT_TRUE(Search_Users(ui, {.pattern = "U*", .lowestLevel = 10, .highestLevel = 30, .key = 1}, 6));
    EXPECT_THAT(Rows(3, 5), ElementsAre(HasSubstr("Kiel"), EndsWith("*** **********"), kEnd));
    EXPECT_THAT(Row(4), StartsWith("U30 "));
}

TEST_F(SearchTest, ChangedAreasAndSystemsAskForWhatIsMissing) {
    for (const auto& [name, time] : {std::pair{"/S1", 900000000}, {"/S2", 900000001}}) {
        ChangeArea(name, [time = time](AreaRec& area) { area.changed = time; });
    }
    Type("\ru" + kEsc);
    EXPECT_TRUE(Search_AreasByDate(ui, {"", AreaFilter::Any, 0}, 900000000, 6));
    EXPECT_THAT(Rows(3, 5), ElementsAre("52000000 Title 52000000                 ZConnect  99 99 99 09.07.1998", kEnd));

    Type("\rn" + kEsc + "\r" + kEsc);
    EXPECT_TRUE(Search_Systems(ui, "", 0, 6));
    EXPECT_THAT(Row(3), StartsWith("PEERNET"));
    EXPECT_FALSE(Search_Systems(ui, "", 0, 6));
    EXPECT_FALSE(Search_Areas(ui, {"*", std::nullopt, 1}, 6));
}

}  // namespace
}  // namespace vlm
