#include "areas/hold_maps.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/shared_file.h"
#include "foundation/isam/matrices.h"
#include "maint/maint_fixture.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class HoldTest : public MaintTest {
protected:
    HoldTest()
        : MaintTest(R"(
[area /NET/ADMIN]
number = 02020000
neverHeld = yes
[system BIG]
netName = BIGBOX
addresses = far.away other.net
forwards = yes
holdAboveBytes = 1000
forward = /NET/ZCONNECT
forward = /NET/ADMIN
[system LATE]
netName = LATE
forwards = yes
holdAfterDays = 10
lastNetcall = 15.12.1994 18:00:00
localSysop = yes
sysops[1] = GUEST
[system PLAIN]
netName = PLAIN
forwards = yes
forward = /NET/ZCONNECT
)") {}

    bool Gets(std::string_view system, std::string_view area) { return forward->IfOn(Area(area).forwardRow, system); }

    const std::string list = "C:\\BOX\\SYSTEMS\\BIG\\HOLD.LST";
    const std::unique_ptr<ForwardDb> forward = Forward_Open(board);
};

TEST_F(HoldTest, HoldingTwiceAndReleasingRestoresTheMatrix) {
    const std::string before = GetFile("C:\\BOX\\MATRIX\\FORWARD.DAT");
    Run("/HOLDON /HOLDSYS:big");
    Run("/HOLDOFF /HOLDON /HOLDSYS:big");
    EXPECT_TRUE(System("BIG").held);
    EXPECT_FALSE(Gets("BIG", "/NET/ZCONNECT"));
    EXPECT_TRUE(Gets("BIG", "/NET/ADMIN") && Gets("PLAIN", "/NET/ZCONNECT"));
    EXPECT_EQ(GetFile(list), "/NET/ZCONNECT\r\n");

    Run("/HOLDOFF /HOLDSYS:big");
    EXPECT_EQ(GetFile("C:\\BOX\\MATRIX\\FORWARD.DAT"), before);
    EXPECT_FALSE(System("BIG").held || Exists(list));
    EXPECT_THAT(BoxLog(), HasSubstr("Bearbeite MAPS \"HOLD OFF\" f\x81r System BIG [Maps]"));

    Run("/HOLDON /HOLDSYS:NOBODY");
    EXPECT_THAT(shown, HasSubstr("no such system"));
}

TEST_F(HoldTest, AListThatCannotBeUsedChangesNothing) {
    SharedFile blocker = Dos_ResetNew(list);
    ASSERT_TRUE(Dos_LockFile(blocker));
    Run("/HOLDON /HOLDSYS:BIG");
    EXPECT_TRUE(Gets("BIG", "/NET/ZCONNECT") && !System("BIG").held);

    Dos_UnlockFile(blocker);
    Run("/HOLDON /HOLDSYS:BIG");
    ASSERT_TRUE(Dos_LockFile(blocker));
    Run("/HOLDOFF /HOLDSYS:BIG");
    EXPECT_TRUE(System("BIG").held && Exists(list));
}

TEST_F(HoldTest, ReleasingReportsTheAreasAndKeepsWhatItCannotRestore) {
    CachedFile report;
    ASSERT_TRUE(report.Open("C:\\REPORT"));
    PutFile(list, "/GONE\r\n\r\n /local/talk \r\n");
    EXPECT_TRUE(MapsHoldOn(System("BIG"), *databases.areas, *databases.systems, *forward, &report));
    MapsHoldOff(System("BIG"), *databases.areas, *databases.systems, *forward, &report);
    EXPECT_EQ(GetFile(list), "/GONE\r\n");
    EXPECT_TRUE(System("BIG").held && Gets("BIG", "/NET/ZCONNECT"));
    EXPECT_THAT(BoxLog(), HasSubstr("MAPS \"HOLD OFF\": /GONE bleibt in HOLD.LST von BIG"));

    PutFile(list, "\r\n");
    for (int i = 0; i < 2; ++i) MapsHoldOff(System("BIG"), *databases.areas, *databases.systems, *forward, &report);
    report.C_Close();
    EXPECT_FALSE(System("BIG").held || Exists(list));
    EXPECT_THAT(Lines("C:\\REPORT"), ElementsAre("/NET/ZCONNECT is holding", "/LOCAL/TALK is unhold",
                                                 "/NET/ZCONNECT is unhold", HasSubstr("not on hold"), ""));
}

TEST_F(HoldTest, CheckHoldsAtTheLimitAndTellsBothSysopsOnce) {
    PutFile("C:\\BOX\\SYSTEMS\\BIG\\AP000001.ZIP", std::string(999, 'x'));
    PutFile("C:\\BOX\\SYSTEMS\\BIG\\OTHER.LOG", "x");
    Run("/CH");
    EXPECT_FALSE(System("BIG").held || System("LATE").held);

    PutFile("C:\\BOX\\SYSTEMS\\BIG\\BP000002.ZIP", "x");
    clock.Advance(std::chrono::hours(24));
    Run("/CH");
    Run("/CHECKHOLD");
    EXPECT_TRUE(System("BIG").held && System("LATE").held && !System("PLAIN").held);
    EXPECT_FALSE(Gets("BIG", "/NET/ZCONNECT"));
    EXPECT_THAT(Subjects("SYSOP"), ElementsAre("MAPS: HOLD ON for: BIGBOX", "MAPS: HOLD ON for: LATE"));
    EXPECT_THAT(Subjects("GUEST"), ElementsAre("MAPS: HOLD ON"));
    EXPECT_THAT(GetFile("C:\\BOX\\SPOOL\\QUEUE.ZER"),
                testing::AllOf(HasSubstr("EMP: SYSOP@BIGBOX.far.away\r\n"), HasSubstr("has not collected its mail")));
}

}  // namespace
}  // namespace vlm
