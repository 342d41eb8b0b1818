/*
 * Runs record stores against a test board and then reads the databases, message bases and files to
 * see what a change carried along. The fixture class builds edits as pairs of record images and
 * hands them to a freshly created store. The tests go from renames and missing rows through new
 * areas and refusals to edits made on outdated images, and end with paging through keys. Where a
 * test opens databases with User_Open or Area_Open and changes a record afterwards, it calls
 * CloseAll in between, because the store opens its own.
 */
#include "setup/data/record_store.h"

#include <gmock/gmock.h>

#include "areas/factory.h"
#include "areas/hold_maps.h"
#include "areas/posting.h"
#include "foundation/io/port_lock.h"
#include "foundation/io/port_status.h"
#include "foundation/io/semaphore.h"
#include "foundation/isam/matrices.h"
#include "foundation/records/cost_rec.h"
#include "foundation/records/db_file.h"
#include "foundation/records/field_table.h"
#include "foundation/util/numbers.h"
#include "install/board_fixture.h"
#include "setup/data/key_page.h"

namespace vlm {
namespace {

using testing::HasSubstr;
using testing::Optional;

// Holds the board that all tests start from and the short ways to edit, add and post. The helpers
// create a new store for each call, so nothing is carried from one step to the next except what
// was written.
class RecordStoreTest : public BoardTest {
protected:
    // The tests rely on these values: ANNA's credit of 5 must survive her rename, and HUB's
    // forward of /NET/ZCONNECT must survive that of the area. CloseAll comes last so that the
    // stores start with the fixture's databases closed.
    RecordStoreTest()
        : BoardTest(
              "[user ANNA]\nrealName = Anna Berg\nsubscribe = *\n[member ANNA 01010000]\ncredit = 5\n"
              "[system HUB]\nnetName = HUB\nforward = /NET/ZCONNECT\n") {
        databases.CloseAll();
    }

    // Both images are read from the same stored record, and Parse then alters one field of
    // `after`, so the two differ in that field alone. Nothing is written here, which lets a test
    // hold an edit back while the database changes. The call to value() throws if no record has
    // that name.
    RecordEdit Editing(StoreId id, std::string_view name, std::string_view field, std::string_view value) {
        const auto store = Store_Create(board, id);
        RecordEdit edit{store->Find(name).value(), store->Find(name).value()};
        EXPECT_FALSE(store->fields().Find(field)->Parse(edit.after, value));
        return edit;
    }
    // Starts from the store's defaults and goes through Add, so a record that is refused shows up
    // as false, as with a Hudson area whose baseNumber is 0.
    bool AddArea(std::string_view name, AreaType type, int baseNumber = 1) {
        const auto store = Store_Create(board, StoreId::Areas);
        auto area = Record_As<AreaRec>(store->Fresh(""));
        area.name = name;
        area.type = type;
        area.baseNumber = baseNumber;
        return store->Add(Record_Bytes(area));
    }
    // Writes the text file anew before posting, so a test can call it repeatedly without preparing
    // anything.
    bool Post(const std::string& area) {
        PutFile("C:\\TEXT", "text\r\n");
        return Post_SendToList(databases, {"SYSOP", area, "Hello", false, "", "C:\\TEXT"});
    }
    // Builds the edit and applies it at once, so its images match what is stored. A test that
    // needs an outdated edit calls Editing itself and applies the result later.
    Refusal Change(StoreId id, std::string_view name, std::string_view field, std::string_view value) {
        return Store_Create(board, id)->Change(Editing(id, name, field, value));
    }
};

// Two messages are posted so that the check can seek to the second one: a mail base that kept only
// its beginning would fail. The name is typed as "anne" and must be stored as "ANNE", and the row
// in the news matrix must carry the new name too.
TEST_F(RecordStoreTest, ARenamedUserKeepsMailSubscriptionsAndAccounts) {
    for (const char* text : {"first", "second"}) {
        PutFile("C:\\TEXT", text + std::string("\r\n"));
        ASSERT_TRUE(Post_SendToList(databases, {"SYSOP", "ANNA", "Hello", false, "", "C:\\TEXT"}));
    }
    ASSERT_EQ(Change(StoreId::Users, "anna", "name", "anne"), std::nullopt);

    ASSERT_TRUE(User_Open(databases));
    EXPECT_FALSE(User_Exists(*databases.users, "ANNA"));
    EXPECT_EQ(User_ReadRealName(*databases.users, "Anna Berg")->name, "ANNE");
    EXPECT_EQ(UserNews_Open(board)->FindName("ANNE", Dimension::X), User("ANNE").newsRow);
    EXPECT_EQ(XferTotals_Find(databases, "ANNE", 1010000).value().credit, 5);
    const auto mail = Base_OpenUserPM(databases, User("ANNE"), OpenMode::Single);
    ASSERT_TRUE(mail && mail->Seek(2));
    mail->OpenText();
    EXPECT_EQ(mail->ReadLine(TextPart::Body), "second");
}

// The area must keep its number, 02010000, while the news column and the forward row take the new
// name. HUB's mark in that row must still be on, since a fresh row would have lost it.
TEST_F(RecordStoreTest, ARenamedAreaKeepsItsPlacesInBothMatrices) {
    ASSERT_EQ(Change(StoreId::Areas, "/net/zconnect", "name", "/NET/TALK"), std::nullopt);
    const AreaRec area = Area("02010000");
    EXPECT_EQ(Area("/NET/TALK").number, "02010000");
    EXPECT_FALSE(Area_ReadAny(databases, "/NET/ZCONNECT"));
    EXPECT_EQ(UserNews_Open(board)->FindName("/NET/TALK", Dimension::Y), area.newsColumn);
    EXPECT_EQ(Forward_Open(board)->FindName("/NET/TALK", Dimension::X), area.forwardRow);
    EXPECT_TRUE(Forward_Open(board)->IfOn(area.forwardRow, "HUB"));

    // A change of type alone can also call for a row: after it the area must have a forwardRow
    // above 0.
    ASSERT_EQ(Change(StoreId::Areas, "/FILES/UPLOAD", "type", "Text-VLM"), std::nullopt);
    EXPECT_GT(Area("/FILES/UPLOAD").forwardRow, 0);
}

// While HUB is on hold, its areas are listed by name in HOLD.LST. The rename must therefore reach
// that file as well, or ending the hold could not find the area to switch on again.
TEST_F(RecordStoreTest, AHeldAreaComesBackUnderItsNewName) {
    ASSERT_TRUE(Area_Open(databases) && Sys_Open(databases));
    const auto forward = Forward_Open(board);
    const SystemRec hub = Sys_Read(*databases.systems, "HUB").value();
    ASSERT_TRUE(MapsHoldOn(hub, *databases.areas, *databases.systems, *forward));
    databases.CloseAll();
    ASSERT_EQ(Change(StoreId::Areas, "/net/zconnect", "name", "/NET/TALK"), std::nullopt);
    EXPECT_EQ(GetFile("C:\\BOX\\SYSTEMS\\HUB\\HOLD.LST"), "/NET/TALK\r\n");

    ASSERT_TRUE(Area_Open(databases) && Sys_Open(databases));
    MapsHoldOff(hub, *databases.areas, *databases.systems, *forward);
    EXPECT_TRUE(forward->IfOn(Area("/NET/TALK").forwardRow, "HUB"));
    EXPECT_FALSE(Sys_Read(*databases.systems, "HUB").value().held);
}

// Sets the row and the column to 0 by writing the records directly, past the store. The edits that
// follow touch only realName and title, so the new places must come from storing the record and
// not from the edited field.
TEST_F(RecordStoreTest, ARecordWithoutItsRowGetsOneWhenItIsStored) {
    ASSERT_TRUE(User_Open(databases) && Area_Open(databases));
    UserRec anna = User("ANNA");
    AreaRec talk = Area("/LOCAL/TALK");
    anna.newsRow = 0;
    talk.newsColumn = 0;
    ASSERT_TRUE(databases.users->WriteByKey(anna) && databases.areas->WriteByKey(talk));
    databases.CloseAll();

    ASSERT_EQ(Change(StoreId::Users, "anna", "realName", "Anna Stein"), std::nullopt);
    ASSERT_EQ(Change(StoreId::Areas, "/local/talk", "title", "Talk"), std::nullopt);
    ASSERT_TRUE(User_Open(databases));
    EXPECT_EQ(UserNews_Open(board)->FindName("ANNA", Dimension::X), User("ANNA").newsRow);
    EXPECT_EQ(UserNews_Open(board)->B_GetRecByNum(Area("/LOCAL/TALK").newsColumn, Dimension::Y).value().name,
              "/LOCAL/TALK");
}

// For each storage type, posting one message must give a count of 1 and leave the file typical of
// that format in the area's directory.
TEST_F(RecordStoreTest, ANewAreaOfEveryTextStorageTakesMessages) {
    using enum AreaType;
    for (const auto& [type, file] :
         {std::pair{ZConnect, "ENTRY.DAT"}, {Hudson, "MSGHDR.BBS"}, {Squish, "BASE.SQD"}, {Jam, "BASE.JHR"}}) {
        const std::string name = "/LOCAL/NEW" + std::to_string(static_cast<int>(type));
        ASSERT_TRUE(AddArea(name, type) && Post(name)) << name;
        EXPECT_EQ(Base_EntryCount(databases, Area(name)), 1) << name;
        EXPECT_TRUE(Exists(Area_DirPath(board, Area(name)) + file)) << name;
    }
    // With baseNumber 0 a Hudson area has to be refused, whereas the loop above used the default
    // of 1.
    EXPECT_FALSE(AddArea("/LOCAL/NOBOARD", Hudson, 0));
}

// Moving /LOCAL/TALK to 01090000 frees the number 01010000, which the new area then receives. Its
// count must be 0, so it has not picked up the messages of the moved area, and deleting it must
// leave those messages alone.
TEST_F(RecordStoreTest, ANewAreaKeepsOutOfTheDirectoryOfARenumberedOne) {
    ASSERT_TRUE(Post("/LOCAL/TALK"));
    const std::int32_t entries = Base_EntryCount(databases, Area("/LOCAL/TALK"));
    ASSERT_EQ(Change(StoreId::Areas, "/LOCAL/TALK", "number", "01090000"), std::nullopt);
    ASSERT_TRUE(AddArea("/LOCAL/NEW", AreaType::ZConnect));
    EXPECT_EQ(Area("/LOCAL/NEW").number, "01010000");
    EXPECT_EQ(Base_EntryCount(databases, Area("/LOCAL/NEW")), 0);

    const auto areas = Store_Create(board, StoreId::Areas);
    ASSERT_EQ(areas->Delete(areas->Find("/LOCAL/NEW").value()), std::nullopt);
    EXPECT_EQ(Base_EntryCount(databases, Area("/LOCAL/TALK")), entries);
}

// The global data names the netmail area by its text, so a rename has to update that name too. The
// message posted before the rename is then read back under the new one.
TEST_F(RecordStoreTest, RenamedNativeNetMailStaysReadable) {
    ASSERT_TRUE(AddArea("/LOCAL/MAIL", AreaType::ZConnect));
    board.globData.netmailArea = "/LOCAL/MAIL";
    ASSERT_TRUE(DbFile_Write(board, board.globData) && Post("/LOCAL/MAIL"));
    ASSERT_EQ(Change(StoreId::Areas, "/LOCAL/MAIL", "name", "/LOCAL/POST"), std::nullopt);

    EXPECT_EQ(DbFile_Read<GlobDataRec>(board)->netmailArea, "/LOCAL/POST");
    const auto mail = Base_Open(databases, Area("/LOCAL/POST"), OpenMode::Single);
    ASSERT_TRUE(mail && mail->Seek(1));
    mail->OpenText();
    EXPECT_EQ(mail->ReadLine(TextPart::Body), "text");
}

// Matches only a part of each reason, so the wording around it may change. The first four cases
// fail on the value itself, the last two on a user who is online.
TEST_F(RecordStoreTest, RefusesWithTheReason) {
    EXPECT_THAT(Change(StoreId::Users, "ANNA", "name", "sysop"), Optional(HasSubstr("another user")));
    EXPECT_THAT(Change(StoreId::Users, "ANNA", "name", "A B"), Optional(HasSubstr("no blanks")));
    EXPECT_THAT(Change(StoreId::Areas, "/LOCAL", "number", "2000000"), Optional(HasSubstr("another area")));
    EXPECT_THAT(Change(StoreId::Systems, "HUB", "shortName", "..\\X"), Optional(HasSubstr("letters, digits")));

    // Port 2 is played by a copy of the board. It reports ANNA as its user, holds its port lock
    // and shares the I-USER semaphore; in this state both renaming and deleting her must be
    // refused.
    Board other = board;
    other.port = other.portData.portNumber = 2;
    PortStat_SetOnline(other, {.userName = "ANNA"});
    // The program of that port runs.
    const auto running = PortLock::Take(other);
    ASSERT_TRUE(Semaphore_New(other) && Semaphore_Set(other, "I-USER", SemaphoreMode::Shared));
    const auto users = Store_Create(board, StoreId::Users);
    EXPECT_THAT(Change(StoreId::Users, "ANNA", "name", "ANNE"), Optional(HasSubstr("online")));
    EXPECT_THAT(users->Delete(users->Find("ANNA").value()), Optional(HasSubstr("online")));
}

// The first edit is prepared while `calls` still has its old value and applied after another
// change has set it to 9. Both values must be there at the end, so only the edited field may be
// written. The second half expects the same of RecordFile::Change with totalCalls and boxName.
TEST_F(RecordStoreTest, WhatPortsStoredMeanwhileStays) {
    const RecordEdit user = Editing(StoreId::Users, "ANNA", "city", "Kiel");
    ASSERT_EQ(Change(StoreId::Users, "ANNA", "calls", "9"), std::nullopt);
    ASSERT_EQ(Store_Create(board, StoreId::Users)->Change(user), std::nullopt);
    ASSERT_TRUE(User_Open(databases));
    EXPECT_EQ(User("ANNA").calls, 9);
    EXPECT_EQ(User("ANNA").city, "Kiel");

    GlobDataRec edited = board.globData;
    GlobDataRec counted = board.globData;
    edited.boxName = "Harbour";
    counted.totalCalls = 77;
    ASSERT_TRUE(DbFile_Write(board, counted));
    ASSERT_TRUE(RecordFile(board, DbFileId::GlobData)
                    .Change(1, {Record_Bytes(board.globData), Record_Bytes(edited)}, GlobDataRec::Fields()));
    EXPECT_EQ(DbFile_Read<GlobDataRec>(board)->totalCalls, 77);
    EXPECT_EQ(DbFile_Read<GlobDataRec>(board)->boxName, "Harbour");
}

// Checks the cursor and the window of five rows together. Before the records are added, a step on
// the empty database must leave no current row.
TEST_F(RecordStoreTest, APageStaysFullWhereverItIsMoved) {
    const auto db = Store_Create(board, StoreId::Tariffs)->Open();
    KeyPage page;
    page.SetHeight(5);
    page.Step(*db, 1);
    EXPECT_EQ(page.current(), nullptr);

    // Padding to three digits makes the text order of the keys equal to their numeric order, 000
    // to 299.
    for (int number = 0; number < 300; ++number) {
        ASSERT_TRUE(db->Rec_WriteNew(Record_Bytes(CostRec{.prefix = Str_LongToZeroText(number, 3)})));
    }
    const auto shown = [&] {
        return page.rows().front().key + ' ' + page.current()->key + ' ' + page.rows().back().key;
    };
    page.Reload(*db);
    // The expected text is first row, current row, last row, and each step starts where the last
    // one ended. From 002, a step of 5 reaches 007 and the window moves by a full page to 005-009;
    // a step of 3 then reaches 010 and moves it just far enough, to 006-010. Steps past either end
    // stop there with five rows still shown.
    for (const auto& [step, expected] : {std::pair{-1, "000 000 004"},
                                         {2, "000 002 004"},
                                         {5, "005 007 009"},
                                         {3, "006 010 010"},
                                         {999, "295 299 299"},
                                         {1, "295 299 299"},
                                         {-5, "290 294 294"},
                                         {-999, "000 000 004"}}) {
        page.Step(*db, step);
        EXPECT_EQ(shown(), expected) << step;
    }
    // Seeking by position only has to land near the middle, within 50 of record 150, but the
    // position reported afterwards must be close to the one asked for.
    page.SeekPosition(*db, KeyPage::kScale / 2);
    EXPECT_NEAR(Str_TextToLong(page.current()->key), 150, 50);
    EXPECT_NEAR(page.position(), KeyPage::kScale / 2.0, 10);
}

}  // namespace
}  // namespace vlm
