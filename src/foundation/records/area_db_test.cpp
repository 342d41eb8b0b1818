/*
 * Checks area names and numbers as plain text, then the AREAS database on a fixture that supplies
 * the board, a clock and the open databases. The database tests add areas, look them up or change
 * them, and check the record together with what hangs on it: its directory, its files and its
 * places in two matrices. An area is sought along X in FORWARD and along Y in USERNEWS, and 0
 * there means that it has no place.
 */
#include "foundation/records/area_db.h"

#include "foundation/io/dos_files.h"
#include "foundation/records/databases_fixture.h"

namespace vlm {
namespace {

using AreaDbTest = DatabasesTest;

TEST(AreaNames, Levels) {
    EXPECT_TRUE(Area_CheckName("/NET/FIDO"));
    // In turn: no leading slash, a trailing slash, an empty level, a space, and 65 characters
    // where 64 are the most.
    for (const std::string& name :
         {std::string("NET/FIDO"), {"/NET/"}, {"/NET//FIDO"}, {"/A B"}, "/" + std::string(64, 'A')}) {
        EXPECT_FALSE(Area_CheckName(name)) << name;
    }
    EXPECT_EQ(AreaName_Prefix("/A/B/C", 2), "/A/B");
    EXPECT_EQ(AreaName_Prefix("/A/B/C", 5), "/A/B/C");
    EXPECT_EQ(AreaName_Level("/A/B/C", 3), "C");
    EXPECT_EQ(AreaName_Level("/A/B/C", 4), "");
    // An empty typed level abbreviates anything: "N" fits "NET", "" fits "FIDO", but "X" fails on
    // "ECHO", which leaves 2.
    EXPECT_EQ(AreaName_MatchLevels("/N//X", "/NET/FIDO/ECHO"), 2);
    EXPECT_EQ(AreaNr_Levels("01020000"), 2);
    EXPECT_EQ(AreaNr_Levels("10000300"), 1);
    EXPECT_EQ(AreaNr_Levels("01020304"), 4);
}

TEST_F(AreaDbTest, LookUpByNumberNameOrAbbreviation) {
    Add(NewArea("/NET", "5", AreaType::Menu));
    Add(NewArea("/NET/FIDO", "01010000"));
    Add(NewArea("/NET/FUN", "01020000"));
    Add(NewArea("/NEWS/TODAY", "02010000"));
    EXPECT_EQ(Area_Read(areas(), "00005").value().name, "/NET");
    EXPECT_EQ(Area_Read(areas(), "/net/fido").value().number, "01010000");

    // "/N/T" shows that the search may not settle on "/NET", the first fit for "/N": only
    // "/NEWS/TODAY" has a second level in T. An empty result stands for no area, since value_or
    // then yields a record without a name.
    for (const auto& [typed, found] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{{"/n", "/NET"},
                                                                              {"/N/FI", "/NET/FIDO"},
                                                                              {"/N/FU", "/NET/FUN"},
                                                                              {"/N/T", "/NEWS/TODAY"},
                                                                              {"/A", ""},
                                                                              {"/N/G", ""},
                                                                              {"/NET/FIDO/X", ""},
                                                                              {"NET", ""}}) {
        EXPECT_EQ(Area_ResolveAbbrev(areas(), typed).value_or(AreaRec{}).name.view(), found) << typed;
    }

    board.globData.netmailArea = "/NET/FIDO";
    // With the database closed, the read must still find the area and leave databases.areas empty
    // again. The record comes back under kNetmailArea, not under its stored 01010000.
    Area_Close(databases);
    EXPECT_EQ(Area_ReadNetmail(databases).value().number, "-2");
    EXPECT_FALSE(databases.areas);
}

TEST_F(AreaDbTest, AChangeReachesTheParentsByNameAndByNumber) {
    Add(NewArea("/A", "02000000"));
    Add(NewArea("/A/B", "01020000"));
    Add(NewArea("/A/C", "01030000"));
    Add(NewArea("/Z", "01000000"));
    clock.Advance(std::chrono::hours(1));
    // By name the change climbs from "/A/B" to "/A"; by number it climbs from 01020000 to
    // 01000000, which is "/Z". "/A/C" lies on neither path and keeps its old time.
    EXPECT_TRUE(Area_TouchParents(areas(), "/a/b"));
    for (const std::string_view name : {"/A", "/A/B", "/A/C", "/Z"}) {
        EXPECT_EQ(Area_Read(areas(), name).value().changed > platform::FakeClock::kStart, name != "/A/C") << name;
    }
}

TEST_F(AreaDbTest, DirectoriesAreNamedByNumberOrByLevels) {
    EXPECT_EQ(Add(NewArea("/A", "01020000")).dir, "C:\\BOX\\AREAS\\01020000\\");
    board.globData.areaPathLength = 40;
    EXPECT_EQ(Add(NewArea("/NUL/VERY.LONG.NAME/X", "2")).dir, "C:\\BOX\\AREAS\\_NUL\\VERY#LON\\X\\");
    // One character less and the third level no longer gets a directory. "VERY#LON" is already
    // taken by the area before, so ".1" sets this one apart.
    board.globData.areaPathLength = 39;
    EXPECT_EQ(Add(NewArea("/NUL/VERY.LONG.NAME/Y", "3")).dir, "C:\\BOX\\AREAS\\_NUL\\VERY#LON.1\\");
}

TEST_F(AreaDbTest, AnAreaWithoutItsMatrixPlacesIsNotKept) {
    // Without this file the area can get no news column, so neither the record nor a place in
    // FORWARD may remain.
    Dos_Del("C:\\BOX\\USERNEWS.DAT");
    AreaRec area = NewArea("/A", "1");
    EXPECT_FALSE(Area_Add(areas(), area));
    EXPECT_FALSE(Area_Exists(areas(), "/A"));
    EXPECT_EQ(Forward_Open(board)->FindName("/A", Dimension::X), 0);
}

TEST_F(AreaDbTest, AnAreaThatCannotBeWrittenLeavesNoColumnBehind) {
    AreaDb& db = areas();
    int refusals = 0;
    // Each pass lets a later write fail, until Area_Add finishes before the fault strikes. Every
    // pass takes a new name and number, because an earlier area may have been stored.
    for (int write = 1;; ++write) {
        const std::string number = std::to_string(write);
        AreaRec area = NewArea("/A" + number, number);
        platform::InjectFault(platform::Fault::FailOnce, write);
        const bool added = Area_Add(db, area);
        const bool struck = platform::FaultStruck();
        platform::InjectFault(platform::Fault::None);
        if (!struck) break;

        ASSERT_TRUE(db.Reorg());
        const bool stored = Area_Exists(db, area.name);
        refusals += stored ? 0 : 1;
        // Success must mean a stored area, but a failure reported after the record was written may
        // leave it stored. Either way both matrices must agree with the record.
        EXPECT_TRUE(stored || !added) << write;
        EXPECT_EQ(UserNews_Open(board)->FindName(area.name, Dimension::Y) > 0, stored) << write;
        EXPECT_EQ(Forward_Open(board)->FindName(area.name, Dimension::X) > 0, stored) << write;
    }
    // Keeps the test from passing when the faults hardly ever prevented an area.
    EXPECT_GT(refusals, 5);
}

TEST_F(AreaDbTest, DeletingTakesOnlyFilesThatAreTheAreas) {
    struct Case {
        AreaType type;
        bool onCdRom, passThrough;
        std::string dir;
        bool kept;
    };
    // The CD-ROM mark spares the files of FilesBbs but not those of NativeFiles. The last case
    // points at the directory in which the areas' own directories lie, so emptying it would hit
    // other areas.
    for (const Case& c : std::initializer_list<Case>{{AreaType::ZConnect, false, false, "C:\\A\\", false},
                                                     {AreaType::NativeFiles, true, false, "C:\\A\\", false},
                                                     {AreaType::FilesBbs, true, false, "C:\\A\\", true},
                                                     {AreaType::NativeFiles, false, true, "C:\\A\\", true},
                                                     {AreaType::Hudson, false, false, "C:\\A\\", true},
                                                     {AreaType::ZConnect, false, false, "C:\\BOX\\AREAS\\", true}}) {
        AreaRec area = NewArea("/A", "1", c.type);
        area.onCdRom = c.onCdRom;
        area.passThrough = c.passThrough;
        area.dir = c.dir;
        PutFile(c.dir + "FILE", "x");
        ASSERT_TRUE(Area_Delete(areas(), Add(area)));
        EXPECT_EQ(Exists(c.dir + "FILE"), c.kept) << static_cast<int>(c.type) << c.dir;
        EXPECT_EQ(UserNews_Open(board)->FindName("/A", Dimension::Y), 0);
    }
}

TEST_F(AreaDbTest, AChangeMovesOnlyTheAreasOwnBase) {
    AreaRec old = NewArea("/A", "1", AreaType::Jam);
    old.dir = "C:\\ECHO\\ONE";
    old = Add(old);
    PutFile("C:\\ECHO\\ONE.JHR", "one");
    PutFile("C:\\ECHO\\TWO.JHR", "two");

    AreaRec changed = old;
    changed.name = "/B";
    ASSERT_TRUE(areas().OnChange(changed, old, true));
    EXPECT_EQ(GetFile("C:\\ECHO\\ONE.JHR"), "one");
    EXPECT_EQ(UserNews_Open(board)->FindName("/B", Dimension::Y), old.newsColumn);

    // The state just applied becomes the old one; otherwise the next call would see the renaming
    // again.
    old = changed;
    changed.dir = "C:\\NEW\\FIRST";
    ASSERT_TRUE(areas().OnChange(changed, old, true));
    EXPECT_EQ(GetFile("C:\\NEW\\FIRST.JHR"), "one");
    EXPECT_EQ(GetFile("C:\\ECHO\\TWO.JHR"), "two");
    EXPECT_FALSE(Exists("C:\\ECHO\\ONE.JHR"));

    old = changed;
    changed.passThrough = true;
    PutFile("C:\\NEW\\SECOND.JHR", "second");
    ASSERT_TRUE(areas().OnChange(changed, old, true));
    EXPECT_FALSE(Exists("C:\\NEW\\FIRST.JHR"));
    EXPECT_TRUE(Exists("C:\\NEW\\SECOND.JHR"));
}

}  // namespace
}  // namespace vlm
