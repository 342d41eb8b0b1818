/*
 * Proves made boards by opening them through the real databases. BoardTest supplies a finished
 * board, and ChangedBoardTest has one made with extra record texts. MakeBoardTest starts without a
 * board and calls the install functions itself, to see the reasons for refusals and the
 * directories of a further port.
 */
#include "install/make_board.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "foundation/isam/hash_db.h"
#include "foundation/isam/matrices.h"
#include "foundation/records/cost_db.h"
#include "foundation/records/db_file.h"
#include "foundation/records/table_recs.h"
#include "install/board_fixture.h"

namespace vlm {
namespace {

// Counts no entry as deleted, so a lookup in the domain table passes over nothing.
struct DomainTable : HashDb {
    using HashDb::HashDb;
    bool EntryDeleted(const HashEntry&) const override { return false; }
};

TEST_F(BoardTest, EverythingOpensWithoutALineInTheErrorLog) {
    EXPECT_TRUE(databases.events.Open() && databases.xferTotals.Open() && CostDb(board).OpenFile());
    EXPECT_TRUE(UserNews_Open(board) && Forward_Open(board));

    // The table is opened with the sizes in the board's own configuration record, so the record
    // and the files have to agree.
    const auto sizes = DbFile_Read<DomainConfigRec>(board).value();
    DomainTable domains(board);
    ASSERT_TRUE(domains.InitHash(board.portData.domainDir, "DOMAIN", {sizes.bufferSize, sizes.hashSize, sizes.parts}));
    ASSERT_TRUE(domains.OpenFiles());
    // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
    // the E of EXAMPLE is one.
    EXPECT_FALSE(
        domains.GetRecID("\x80"
                         "EXAMPLE.ORG"));

    EXPECT_TRUE(User_PasswordOk(User("SYSOP"), kSysopPassword));
    EXPECT_TRUE(Area_ReadNetmail(databases));
    EXPECT_EQ(ErrorLog(), "");
    // Without this line the empty log above would prove little: it shows that ErrorLog does see
    // what is written.
    Log_Write("proof", 0, LogCategory::Error);
    EXPECT_NE(ErrorLog(), "");
}

class ChangedBoardTest : public BoardTest {
protected:
    // The two headings "door port 2" have no number and each add a record, while "door 1 port 2"
    // goes back to the first of them.
    ChangedBoardTest()
        : BoardTest(R"(
[user ANNA]
realName = "Anna Example "
city = Köln
subscribe = /local/talk
[user sysop]
screenLines = 50
[system HUB]
netName = hub
phones.number[2] = 0049-1
forward = /NET/ZCONNECT
[port lines]
loginCommand = HELLO {port} {nn}
[door port 2]
name = first
[door port 2]
name = second
[door 1 port 2]
key = F
)") {}
};

TEST_F(ChangedBoardTest, ExtraRecordsAddAndOverride) {
    const UserRec anna = User("ANNA");
    // The quotes keep the space at the end, which trimming would take from a bare value.
    EXPECT_EQ(anna.realName, "Anna Example ");
    EXPECT_EQ(anna.city, "K\x94ln");
    // Anna's text names no colours, so they come from the global record's settings for new users.
    EXPECT_EQ(anna.display.colors, board.globData.newUser.colors);
    EXPECT_TRUE(UserNews_Open(board)->B_IfOn(anna.newsRow, Area("/LOCAL/TALK").newsColumn));
    // An area she did not subscribe to must stay off, or the check above could pass with every bit
    // set.
    EXPECT_FALSE(UserNews_Open(board)->B_IfOn(anna.newsRow, Area("/NET/ZCONNECT").newsColumn));
    EXPECT_TRUE(User("SYSOP").sysop && User("SYSOP").screenLines == 50);

    // The text counts indexes from 1 and the array from 0, so number[2] is phones[1].
    EXPECT_EQ(System("HUB").phones[1].number, "0049-1");
    EXPECT_TRUE(Forward_Open(board)->IfOn(Area("/NET/ZCONNECT").forwardRow, "HUB"));

    // For port 2, {port} becomes 2 and {nn} becomes 02. The heading "port lines" does not reach
    // port 3.
    EXPECT_EQ(DbFile_Read<PortDataRec>(board, 1, 2).value().loginCommand, "HELLO 2 02");
    EXPECT_EQ(DbFile_Read<PortDataRec>(board, 1, 3).value().loginCommand, "");
    const DoorRec door = DbFile_Read<DoorRec>(board, 1, 2).value();
    EXPECT_TRUE(door.name == "first" && door.key == "F");
    EXPECT_EQ(DbFile_RecCount(board, DbFileId::Door, 2), 2);
}

using MakeBoardTest = platform::MachineTest;

TEST_F(MakeBoardTest, AFaultIsNamedAndLeavesNothingBehind) {
    const std::string directory = driveC.path() + "/new";
    // Each pair is a faulty text and the start of its reason. "x" is the name given to the text,
    // and the number is the line, with blank and comment lines counted. A board made by mistake
    // gives an empty string, which matches no reason.
    for (const auto& [text, reason] : std::initializer_list<std::pair<std::string, std::string>>{
             {"name = X", "x:1: expected a [heading] first"},
             {"\n[nonsense]", "x:2: no kind of record"},
             {"[global]\n# fine\nboxName", "x:3: expected a [heading] or name = value"},
             {"[global]\ncolour = red", "x:2: this record has no field \"colour\""},
             {"[global]\nlocation = €", "x:2: a character is not in code page 437"},
             {"[global]\nchatEnd = 12:00", "x:2: chatEnd needs an index"},
             {"[global]\nchatEnd[8] = 12:00", "x:2: chatEnd: expected an index from 1 to 7"},
             {"[user X1]\nreadLevel = 100", "x:2: readLevel: expected a number from 0 to 99"},
             {"[modem 4]", "x:1: expected lines, tools or a port from 1 to 3"},
             {"[fkey 2]", "x:1: expected a record number from 1 to 1"},
             {"[area /TWIN]\nnumber = 01010000", "x:1: the area cannot be stored"},
             {"[user ANNA]\nrealName = Anna\nsubscribe = /NONE", "x:3: there is no such area"},
         }) {
        EXPECT_THAT(Install_MakeBoard({directory, 2, "PW", {{"x", text}}}).value_or(""), testing::StartsWith(reason));
        // The directory was missing before the order, so a refusal has to leave it missing.
        EXPECT_FALSE(std::filesystem::exists(directory)) << text;
    }
    EXPECT_EQ(platform::DriveRoot('C'), driveC.path());
}

TEST_F(MakeBoardTest, AFurtherPortGetsItsOwnDirectories) {
    const PortDefaults defaults = Install_PortDefaults(7);
    EXPECT_EQ(defaults.portData.portNumber, 7);
    EXPECT_EQ(defaults.comPort.kind, PortKind::Fossil);
    ASSERT_TRUE(Install_MakePortDirectories(defaults.portData));
    // The port number has two digits in the directory name: 7 gives PORT07.
    EXPECT_TRUE(Exists("C:\\BOX\\PORT07\\TEMP"));
}

}  // namespace
}  // namespace vlm
