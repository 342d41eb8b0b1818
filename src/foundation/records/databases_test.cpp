// The smaller databases: systems, events, commands and tariffs; and what adding users and areas leaves after a crash.
#include "foundation/io/semaphore.h"
#include "foundation/records/cost_db.h"
#include "foundation/records/databases_fixture.h"
#include "foundation/util/dates.h"
#include "foundation/util/flags.h"

namespace vlm {
namespace {

// The seven low bits, one for each weekday. Bit 1 is Sunday and bit 7 is Saturday.
constexpr std::uint32_t kEveryDay = 0x7F;

TEST(SystemNames, DotsOnlyBetweenLabels) {
    EXPECT_TRUE(Sys_CheckName("box-1"));
    EXPECT_FALSE(Sys_CheckName("BOX.1"));
    EXPECT_TRUE(Sys_CheckName("BOX.ZER.", NameDots::Allowed));
    // The first three names contain a label without characters: the whole name, the one before the
    // first dot, the one between two dots. A dot at the very end, as in "BOX.ZER." above, is
    // accepted. The last name fails for its backslash.
    for (const auto* name : {"", ".BOX", "BOX..ZER", "A\\B"})
        EXPECT_FALSE(Sys_CheckName(name, NameDots::Allowed)) << name;
}

TEST_F(DatabasesTest, ASystemsColumnAndDirectoryFollowIt) {
    // NUL is a DOS device name and cannot serve as a directory, so the system's directory is
    // expected as _NUL.
    SystemRec old{.shortName = "NUL", .netName = "nowhere", .format = NetcallFormat::Netcall, .forwards = true};
    ASSERT_TRUE(Sys_Add(systems(), old));
    // The name was stored as "nowhere", so the lookup ignores case. The first system in the empty
    // matrix gets column 1.
    EXPECT_EQ(Sys_ReadNetName(systems(), "Nowhere").value().forwardColumn, 1);
    EXPECT_TRUE(Forward_Open(board)->B_GetRecByNum(1, Dimension::Y).value().flag);
    PutFile("C:\\BOX\\SYSTEMS\\_NUL\\NP000000", "mail");

    SystemRec changed = old;
    changed.shortName = "HUB";
    // The short name changes, so the record is deleted under its old key and written anew.
    // OnChange goes first and takes the directory and the matrix entry along: the mail turns up
    // under HUB, and the column is still 1.
    ASSERT_TRUE(systems().OnChange(changed, old, true) && systems().DeleteByKey(old) &&
                systems().Rec_WriteNew(changed));
    EXPECT_EQ(GetFile("C:\\BOX\\SYSTEMS\\HUB\\NP000000"), "mail");
    EXPECT_EQ(Forward_Open(board)->FindSystem("HUB"), 1);

    ASSERT_TRUE(Sys_Delete(systems(), changed));
    EXPECT_FALSE(Exists("C:\\BOX\\SYSTEMS\\HUB"));
    EXPECT_EQ(Forward_Open(board)->FindSystem("HUB"), 0);

    // Without the forward matrix the system can get no column. Sys_Add must then fail and leave no
    // record behind.
    ASSERT_EQ(platform::DeleteFile("C:\\BOX\\FORWARD.DAT"), platform::DosError::None);
    EXPECT_FALSE(Sys_Add(systems(), old));
    EXPECT_FALSE(Sys_Exists(systems(), "NUL"));
    // A column given by the caller is taken as it is, so this addition succeeds although the
    // matrix is gone.
    EXPECT_TRUE(Sys_Add(systems(), old, 7));
    EXPECT_EQ(old.forwardColumn, 7);
}

// Every user and area that is stored has its own places in the matrices, and the names of its places are its own.
void ExpectEveryRecordInItsRows(const Board& board, UserDb& users, AreaDb& areas) {
    const auto subscriptions = UserNews_Open(board);
    const auto forward = Forward_Open(board);
    ASSERT_TRUE(subscriptions && forward);
    // A place of 0, or one that cannot be read, yields no name and so fails the comparison with
    // the name of its record.
    const auto nameOf = [](XyDb& matrix, int number, Dimension dimension) {
        return number > 0 ? matrix.B_GetRecByNum(number, dimension).value_or(XyRecord{}).name : "";
    };
    for (auto user = User_Search(users, ""); user; user = users.Rec_Next()) {
        EXPECT_EQ(nameOf(*subscriptions, user->newsRow, Dimension::X), user->name.view());
    }
    // An area has two places: a column in the news matrix, whose rows are users, and a row in the
    // forward matrix, whose columns are systems.
    for (auto area = Area_Search(areas, ""); area; area = areas.Rec_Next()) {
        EXPECT_EQ(nameOf(*subscriptions, area->newsColumn, Dimension::Y), area->name.view());
        EXPECT_EQ(nameOf(*forward, area->forwardRow, Dimension::X), area->name.view());
    }
}

// Round n kills the spawned port at its nth write, so each round gets one write further than the
// one before. The loop ends with the first round in which both additions finish before the fault
// strikes, and by then every write has been the last one once.
TEST_F(DatabasesTest, AnAdditionKilledAtAnyWriteLeavesNoRecordWithoutItsRows) {
    using platform::Fault;
    // Uses the same files under another port number, so it meets whatever the killed port left in
    // them.
    Board otherPort = board;
    otherPort.port = 2;
    for (int write = 1;; ++write) {
        SCOPED_TRACE(write);
        const std::string tag = std::to_string(write);
        // The spawned port has to open the databases itself. users() and areas() open them again
        // here after both ports have ended.
        databases.CloseAll();
        const End end = Await(Spawn([&] {
            // What a crash while a database is opened leaves is not the concern here.
            if (!databases.users.Open() || !databases.areas.Open()) return false;
            // Armed after both databases are open, so write 1 is the first write of the additions.
            platform::InjectFault(Fault::Kill, write);
            UserRec user = NewUser("U" + tag);
            AreaRec area = NewArea("/A" + tag, tag);
            return User_Add(users(), user) && Area_Add(areas(), area);
        }));
        // Being killed and succeeding are both expected. Failed would mean, for instance, that an
        // addition returned false without a crash.
        ASSERT_NE(end, End::Failed);
        // The dead port starts again, which clears its semaphores, and another port adds its own.
        ASSERT_TRUE(Semaphore_SetPortNone(board));
        ASSERT_EQ(Await(Spawn([&] {
                      Databases other(otherPort);
                      UserRec user = NewUser("OTHER" + tag);
                      // The offset keeps area numbers apart: round 3 uses 3 for the killed port
                      // and 1003 for the other.
                      AreaRec area = NewArea("/OTHER" + tag, std::to_string(1000 + write));
                      return other.users.Open() && other.areas.Open() && User_Add(*other.users, user) &&
                             Area_Add(*other.areas, area);
                  })),
                  End::Succeeded);
        ExpectEveryRecordInItsRows(board, users(), areas());
        // And the names that the crash interrupted can be taken.
        if (!User_Exists(users(), "U" + tag)) AddUser("U" + tag);
        // Tested apart from the user, since the crash may have come after the user was stored but
        // before the area was.
        if (!Area_Exists(areas(), "/A" + tag)) Add(NewArea("/A" + tag, tag));
        ExpectEveryRecordInItsRows(board, users(), areas());
        if (end == End::Succeeded) break;
    }
}

TEST_F(DatabasesTest, ARecordFoundWithoutItsRowsGetsThem) {
    UserRec user = AddUser("ANNA");
    AreaRec area = Add(NewArea("/A", "1"));
    // As an older version left them when it crashed between storing and entering.
    user.newsRow = 0;
    area.newsColumn = area.forwardRow = 0;
    ASSERT_TRUE(users().WriteByKey(user) && areas().WriteByKey(area));

    // Asking for the column is enough to repair the area. The call enters it in both matrices and
    // stores the record, which is why the next two lines find column and row when reading it back.
    EXPECT_EQ(Area_NewsColumn(areas(), area), 2);
    EXPECT_EQ(Area_ReadName(areas(), "/A").value().newsColumn, 2);
    EXPECT_EQ(Area_ReadName(areas(), "/A").value().forwardRow, 2);
    // This call takes the board and no database, so it changes just the record in memory, and the
    // test stores it afterwards.
    ASSERT_TRUE(User_GiveNewsRow(board, user));
    EXPECT_EQ(user.newsRow, 1);
    ASSERT_TRUE(users().WriteByKey(user));
    ExpectEveryRecordInItsRows(board, users(), areas());
}

TEST_F(DatabasesTest, WhenAnEventIsDue) {
    // It is Saturday the 24th, 18:05:00.
    const EventRec daily{.start = 100, .port = 1, .days = kEveryDay, .active = true};
    const auto due = [&](auto change) {
        EventRec event = daily;
        change(event);
        return Event_IsDue(board, event);
    };
    EXPECT_TRUE(due([](EventRec& e) { e.days = Flags_Bit(7); }));
    EXPECT_FALSE(due([](EventRec& e) { e.days = Flags_Bit(1); }));
    // Bit 32 turns the mask from weekdays to days of the month, so bit 24 matches the 24th.
    EXPECT_TRUE(due([](EventRec& e) { e.days = Flags_Bit(32) | Flags_Bit(24); }));
    EXPECT_FALSE(due([](EventRec& e) { e.port = 2; }));
    EXPECT_FALSE(due([](EventRec& e) { e.start = 0; }));
    // The end of the window is inclusive. At 18:05:00, second 65100 of the day, an end of 65100 is
    // still due and 65099 is not.
    EXPECT_TRUE(due([](EventRec& e) { e.hasWindow = true, e.end = Date_NowTimeOfDay(); }));
    EXPECT_FALSE(due([](EventRec& e) { e.hasWindow = true, e.end = Date_NowTimeOfDay() - 1; }));
    // The end is 0 here, so the window has long passed. The event is due because its date,
    // 17:48:20, falls on the same day.
    EXPECT_TRUE(due([](EventRec& e) { e.hasWindow = true, e.date = Date_Now() - 1000; }));
}

TEST_F(DatabasesTest, EventsRunInOrderOnceADay) {
    EventDb& db = Opened(databases.events);
    // Written out of order on purpose, as the key by start decides what runs first. "zero" is
    // dated today but has start 0, and Event_FindDue begins its search at 1, so it does not run.
    for (EventRec event :
         {EventRec{.name = "late", .start = 10000}, EventRec{.name = "once", .start = 900, .once = true},
          EventRec{.name = "skipped", .start = 5, .skip = true}, EventRec{.name = "zero", .date = Date_Now()}}) {
        event.port = 1;
        event.days = kEveryDay;
        event.active = true;
        ASSERT_TRUE(db.Rec_WriteNew(event));
    }
    const auto runAll = [&] {
        std::string names;
        // Each search begins at the front again. The loop ends because Event_MarkDone sets `done`
        // or deletes the event, and neither kind is found again.
        for (auto event = Event_FindDue(db); event && Event_MarkDone(db, event->name); event = Event_FindDue(db)) {
            names += event->name.str() + " ";
        }
        return names;
    };
    EXPECT_EQ(runAll(), "once late ");
    // The events belong to port 1, so resetting port 2 rearms none of them.
    EXPECT_TRUE(Event_ResetPort(db, 2));
    EXPECT_EQ(runAll(), "");
    EXPECT_TRUE(Event_ResetPort(db, 1));
    // The reset also clears `skip`, so "skipped" runs now, and first, with start 5. "once" is
    // gone, as Event_MarkDone deleted it after its run.
    EXPECT_EQ(runAll(), "skipped late ");
    EXPECT_TRUE(Event_Reset(db, "late"));
    EXPECT_EQ(runAll(), "late ");
}

TEST_F(DatabasesTest, CommandsByAbbreviationOrNumber) {
    // `minLength` is the shortest abbreviation accepted. "d" is enough for DOWNLOAD, while "DE" is
    // too short for DELETE and does not begin DOWNLOAD. Numbers must match in full, and of the two
    // commands numbered 120 DOWNLOAD is expected.
    for (const CommandRec& command : {CommandRec{.word = "DOWNLOAD", .number = 120, .minLength = 1},
                                      CommandRec{.word = "DELETE", .number = 7, .minLength = 3},
                                      CommandRec{.word = "GET", .number = 120, .minLength = 3}}) {
        ASSERT_TRUE(Opened(databases.commands).Rec_WriteNew(command));
    }
    for (const auto& [typed, found] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{{"d", "DOWNLOAD"},
                                                                              {"DEL", "DELETE"},
                                                                              {"DE", ""},
                                                                              {"120", "DOWNLOAD"},
                                                                              {"12", ""},
                                                                              {"", ""},
                                                                              {"GETS", ""}}) {
        EXPECT_EQ(CmdDb_FindName(databases, typed).value_or(CommandRec{}).word.view(), found) << typed;
    }
}

TEST_F(DatabasesTest, TariffsByLongestPrefixAndTime) {
    // The clock stands at Saturday, 18:05. The office slot ended at 18:00, 0x3E covers Monday to
    // Friday, and the night slot runs past midnight because its start is later than its end. That
    // leaves `night`.
    const CostSlot office{.start = 9 * 3600, .end = 18 * 3600, .days = kEveryDay, .baseAmount = 1};
    const CostSlot weekdays{.start = 0, .end = 86399, .days = 0x3E, .baseAmount = 2};
    const CostSlot night{.start = 18 * 3600, .end = 6 * 3600, .baseAmount = 3};
    {
        // The block ends the life of `db` before Cost_FindSlot, which is given the board instead
        // of an open database.
        CostDb db(board);
        ASSERT_TRUE(db.OpenFile());
        ASSERT_TRUE(db.Rec_WriteNew({.prefix = "0049", .slots = {office, weekdays, night}}));
        ASSERT_TRUE(db.Rec_WriteNew({.prefix = "0049-30", .slots = {office}}));
        ASSERT_TRUE(db.Rec_WriteNew({.prefix = "0043", .linkedPrefix = "0049", .kind = CostKind::LinkedSlots}));
        EXPECT_EQ(Cost_FindPrefix(db, "0049-30-999").value().prefix, "0049-30");
        // A prefix must be followed by a dash. "0049-30" therefore does not fit "0049-301-9", and
        // the shorter "0049" is found. In "004930" no dash follows "0049", so nothing is.
        EXPECT_EQ(Cost_FindPrefix(db, "0049-301-9").value().prefix, "0049");
        EXPECT_FALSE(Cost_FindPrefix(db, "004930"));
    }
    // "0043" has no slots of its own and uses those of "0049", where the night slot costs 3.
    EXPECT_EQ(Cost_FindSlot(board, "0043-1").value().baseAmount, 3);
    // The longest prefix decides alone. "0049-30" has just the office slot, which is over, and the
    // night slot of "0049" is not tried instead.
    EXPECT_FALSE(Cost_FindSlot(board, "0049-30-1"));

    const CostSlot slot{.baseSeconds = 60, .baseAmount = 12, .intervalSeconds = 30, .intervalAmount = 6};
    // The base amount covers the first 60 seconds, and each interval begun after that costs 6. 61
    // and 90 seconds are in the first interval, 12 + 6 = 18, and 91 begins the second, 24.
    for (const auto& [seconds, amount] : {std::pair{60, 12}, {61, 18}, {90, 18}, {91, 24}}) {
        EXPECT_EQ(Cost_SlotAmount(slot, seconds), amount);
    }
    // Without an interval length the base amount is the whole price, however long the call.
    EXPECT_EQ(Cost_SlotAmount(night, 1000), 3);
    // 86400 times 100000 is 8640000000, too much for 32 bits, so the amount stops at the largest
    // signed value.
    EXPECT_EQ(Cost_SlotAmount({.intervalSeconds = 1, .intervalAmount = 100000}, 86400), 2147483647);
}

}  // namespace
}  // namespace vlm
