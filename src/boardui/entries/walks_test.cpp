/*
 * Runs the walks and the crunch against real bases and checks what is left in them. A test posts
 * entries, marks some, types the answers ahead and then compares subjects, bodies, the log and the
 * screen. Where TookAllKeys is checked, the typed keys must match the questions asked, so a
 * missing question fails the test as well. The crunch tests share the fixture and change area
 * limits, dates or the clock to make entries expire.
 */
#include "boardui/entries/walks.h"

#include "areas/posting.h"
#include "boardui/compose/compose.h"
#include "boardui/dialog_fixture.h"
#include "boardui/entries/crunch.h"
#include "foundation/io/cached_file.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr std::string_view kTalk = "/LOCAL/TALK";
constexpr std::string_view kNet = "/NET/ZCONNECT";
constexpr std::string_view kFiles = "/FILES/UPLOAD";
constexpr std::string_view kRa = "/FILES/RA";
constexpr std::string_view kList = "/FILES/LIST";

class WalkTest : public MemberTest {
protected:
    // Gives true as soon as one entry reached one target, so the tests must look at the source
    // areas to see what was really moved.
    bool Move(std::initializer_list<std::string_view> targets) {
        ForwardJob job{.move = true};
        for (const std::string_view target : targets) job.targets.Put(target);
        return Walk_Comment(ui, marks, job, 24);
    }
    std::string Queue() { return GetFile(board.portData.spoolDir.str() + "QUEUE.ZER"); }
};

// A and B reach all three targets and go. The text reaches the net area alone, so it is both
// stored and missed: the move succeeds and the text stays.
TEST_F(WalkTest, AMovedEntryGoesOnlyWhenEveryTargetHasIt) {
    for (const char* name : {"A", "B", "C"}) Post(kList, name, name, name + std::string(".ZIP"));
    Post(kTalk, "Text");
    Mark(kList, 1, 2);
    Mark(kTalk, 1, 1);
    // Answers the error dialog that names the areas without the text.
    Type(" ");
    EXPECT_TRUE(Move({kRa, kFiles, kNet}));
    EXPECT_THAT(Subjects(kList), ElementsAre("C"));
    // The text lies ahead of B in the net area, so B is entry 3 there but entry 2 in the file
    // area.
    EXPECT_EQ(Body(kRa, 1) + Body(kFiles, 2) + Body(kNet, 3), "ABB");
    EXPECT_THAT(Subjects(kTalk), ElementsAre("Text")) << "no file area takes a text";
    // The caller is told where it did not arrive.
    const std::string missed = "Not all that was forwarded arrived in: /FILES/RA, /FILES/UPLOAD";
    EXPECT_THAT(Sent(), HasSubstr(missed));
    EXPECT_THAT(BoxLog(), HasSubstr(missed));
    EXPECT_TRUE(TookAllKeys());
}

TEST_F(WalkTest, AnEntryWhoseCopyForTheNetCannotBeWrittenStaysAndIsNamed) {
    Post(kTalk, "Text");
    Mark(kTalk, 1, 1);
    // The buffer cannot be made where a directory stands.
    PutDirectory(Post_LocalBufferName(board));
    Type(" ");
    EXPECT_TRUE(Move({kNet, "/FIDO/JAM"}));
    EXPECT_THAT(Subjects(kTalk), ElementsAre("Text"));
    EXPECT_THAT(Subjects("/FIDO/JAM"), ElementsAre("Text"));
    // The escape must follow the name at once, which shows that the second area, filled directly,
    // is not named.
    EXPECT_THAT(Sent(), HasSubstr("Not all that was forwarded arrived in: /NET/ZCONNECT\x1B"));
    EXPECT_TRUE(TookAllKeys());
}

TEST_F(WalkTest, DeletingShiftsNoMarkInAnyBase) {
    LogIn("SYSOP");
    for (const std::string area : {"/FIDO/JAM", "/FIDO/SQUISH", "/FIDO/MSG", "/FIDO/HUDSON", "/LOCAL/TALK"}) {
        SCOPED_TRACE(area);
        for (const char* subject : {"A", "B", "C", "D", "E", "F", "G"}) Post(area, subject);
        // Not every base starts counting at 1, so the marks are made relative to the first number.
        const std::int32_t first = Entry(area, 1)->CurNum();
        marks.Clear();
        // These are E and F. If deleting E moved F forward, the walk would take G in its place.
        Mark(area, first + 4, first + 5);
        EXPECT_TRUE(Move({kNet}));
        EXPECT_THAT(Subjects(area), ElementsAre("A", "B", "C", "D", "G"));
        marks.Clear();
        // A and B go after E and F have been deleted, so this also shows that the earlier
        // deletions left the numbers before them alone.
        Mark(area, 1, first + 1);
        EXPECT_TRUE(Walk_EntryEdit(ui, marks, {.function = EditFunction::Deleted, .on = true, .confirm = false}, 24));
        EXPECT_THAT(Subjects(area), ElementsAre("C", "D", "G"));
    }
}

TEST_F(WalkTest, CopiesIntoAFilesBbsDoNotShiftItsMarks) {
    Post(kFiles, "first", "1", "A.ZIP");
    Post(kList, "marked", "2", "M.ZIP");
    Mark(kFiles, 1, 1);
    Mark(kList, 1, 1);
    // The copy of the first file enters the list area before the marked entry there is read for
    // the second target; the mark must still lead to the old entry.
    EXPECT_TRUE(Move({kList, kRa}));
    EXPECT_THAT(Subjects(kRa), ElementsAre("first", "marked"));
}

TEST_F(WalkTest, ANetAddressGetsOneCopyThroughTheBuffer) {
    Post(kFiles, "Outbound", "data", "A.ZIP");
    Mark(kFiles, 1, 1);
    EXPECT_TRUE(Move({"x@box.de"}));
    // The address line has 13 characters, so removing all its copies and losing just 13 proves
    // that it was there once.
    EXPECT_EQ(Str_ReplaceAll(Queue(), "EMP: x@box.de", "").size(), Queue().size() - 13);
    EXPECT_THAT(Subjects(kFiles), IsEmpty());
}

TEST_F(WalkTest, EntriesGoBackEachToItsOwnSender) {
    Post(kTalk, "From Bert");
    Type("/local/talk\r\rFrom Anna\rEText\x1aY");
    Msg_Compose(ui, {});
    LogIn("SYSOP");
    Mark(kTalk, 1, 2);
    // One set of answers serves both entries: the comment is typed once, and the walk then picks
    // the target for each.
    Type("B\rNYNot here\x1a");
    EXPECT_TRUE(Entry_Comment(ui, marks, {.move = false, .row = 24}));
    EXPECT_TRUE(TookAllKeys());
    EXPECT_THAT(Subjects("BERT"), ElementsAre("From Bert"));
    EXPECT_THAT(Subjects("ANNA"), ElementsAre("From Anna"));
    EXPECT_EQ(Entry("ANNA", 1)->ReadLine(TextPart::Comment), "Not here");
}

TEST_F(WalkTest, EditsAskAndSwitchAsTold) {
    Post(kRa, "One", "1", "A.ZIP");
    Post(kRa, "Two", "2", "B.ZIP");
    Mark(kRa, 1, 2);
    // Clearing a flag that is not set still counts as done.
    EXPECT_TRUE(Walk_EntryEdit(ui, marks, {.function = EditFunction::Deleted, .on = false, .confirm = false}, 24));
    // The first answer adds to the offered subject; the second rubs out all of Two, and the empty
    // answer leaves that subject alone.
    Type("\x06 more\r\b\b\b\r");
    EXPECT_TRUE(Walk_EntryEdit(ui, marks, {.function = EditFunction::Subject, .confirm = false}, 24));
    EXPECT_THAT(Subjects(kRa), ElementsAre("One more", "Two"));
    EXPECT_EQ(Body(kRa, 1), "1");

    // N passes over the first entry, Y takes the second, and the word follows only there.
    Type("NYsesame\r");
    EXPECT_TRUE(Walk_EntryEdit(ui, marks, {.function = EditFunction::AccessWord}, 24));
    EXPECT_EQ(Entry(kRa, 1)->GetFirstKeyword() + Entry(kRa, 2)->GetFirstKeyword(), "SESAME");
    EXPECT_THAT(BoxLog(), Not(HasSubstr("SESAME")));

    const EntryEdit erase{.function = EditFunction::Deleted, .on = true, .confirm = false};
    // Takes the write right away from the caller, so the same edit that works for SYSOP below does
    // nothing here.
    record.user.writeLevel = 99;
    EXPECT_FALSE(Walk_EntryEdit(ui, marks, erase, 24));
    LogIn("SYSOP");
    EXPECT_TRUE(Walk_EntryEdit(ui, marks, erase, 24));
    EXPECT_THAT(Subjects(kRa), IsEmpty());
    EXPECT_TRUE(TookAllKeys());
}

TEST_F(WalkTest, AnAccessWordThatTheBaseCannotKeepIsRefused) {
    Post(kFiles, "Unguarded", "data", "A.ZIP");
    Mark(kFiles, 1, 1);
    Type(" ");
    // The walk gives false because its single entry was refused, not because the function is
    // unknown; the message on the screen tells the two apart.
    EXPECT_FALSE(Walk_EntryEdit(ui, marks, {.function = EditFunction::AccessWord, .text = "X", .confirm = false}, 24));
    EXPECT_THAT(Sent(), HasSubstr("cannot guard"));
}

TEST_F(WalkTest, AnExportHoldsOnlyWhatTheCallerMayHave) {
    Post(kTalk, "Open");
    Post(kTalk, "Priced", "file content", "A.BIN");
    Post(kNet, "Closed");
    ChangeArea(kTalk, [](AreaRec& area) { area.download = {.kind = AccountKind::LocalEntryAccount, .amount = 10}; });
    ChangeArea(kNet, [](AreaRec& area) { area.readLevel = 0; });
    Mark(kTalk, 1, 2);
    Mark(kNet, 1, 1);

    // The file costs 10, so a credit of 5 keeps it out and 15 lets it in. The walk succeeds both
    // times, as the open text is exported either way.
    for (const auto& [credit, withFile] : {std::pair{5, false}, {15, true}}) {
        CachedFile output;
        ASSERT_TRUE(output.Open("C:\\OUT", {.truncate = true}));
        record.user.credit = credit;
        EXPECT_TRUE(Walk_Export(ui, marks, WalkChecks::Files, output, {.raw = true}, 24));
        // Closed first, so that all that was written can be read back.
        output.C_Close();
        EXPECT_THAT(GetFile("C:\\OUT"), AllOf(HasSubstr("Open"), Not(HasSubstr("Closed"))));
        EXPECT_EQ(Str_Contains(GetFile("C:\\OUT"), "file content"), withFile);
    }
}

using CrunchTest = WalkTest;

TEST_F(CrunchTest, CountLimitsDecideWhichMessagesStay) {
    const struct {
        int count, drop, minimum;
        bool force;
        std::size_t kept;
    } cases[] = {{10, 3, 0, false, 7}, {10, 3, 8, false, 9}, {14, 0, 0, false, 11}, {9, 3, 0, true, 9}};
    for (const auto& limits : cases) {
        Base_OpenByName(databases, kTalk, OpenMode::Single)->Erase("", -1, false);
        ChangeArea(kTalk, [&](AreaRec& area) {
            area.maxEntries = 10;
            area.dropBeyondMax = limits.drop;
            area.minEntries = limits.minimum;
        });
        for (int number = 1; number <= limits.count; ++number) Post(kTalk, std::to_string(number));
        Base_Crunch(databases, ui.user(), kTalk, limits.force);
        EXPECT_EQ(Subjects(kTalk).size(), limits.kept);
        // Whatever the limits, the newest message must be the last one left.
        EXPECT_EQ(Subjects(kTalk).back(), std::to_string(limits.count));
    }
}

TEST_F(CrunchTest, PrivateMailExpiresByItsOwnersTable) {
    Post("ANNA", "Old");
    clock.Advance(std::chrono::days(20));
    Post("ANNA", "Young", "Still readable\r\n");
    clock.Advance(std::chrono::days(20));
    // Old is now 40 days old and Young 20, so a limit such as the default 30 days parts them.
    Base_Crunch(databases, ui.user(), "ANNA", false);
    EXPECT_THAT(Subjects("ANNA"), ElementsAre("Young"));
    EXPECT_EQ(Body("ANNA", 1), "Still readable\r\n");
}

TEST_F(CrunchTest, AnExpiredFileGoesOnlyOnceTheOverflowAreaHasIt) {
    for (const std::string_view name : {kFiles, kList}) {
        const auto crunchInto = [&](const char* overflow) {
            ChangeArea(name, [&](AreaRec& area) {
                area.neverExpire = false;
                area.maxFileAgeDays = 10;
                area.overflowArea = overflow;
            });
            Base_Crunch(databases, ui.user(), name, false);
        };
        for (const std::string file : {"A", "B", "C"}) Post(name, file, file, file + ".ZIP");
        for (const int number : {1, 2, 3}) {
            const AreaBasePtr entry = Entry(name, number);
            // The first two files are 20 days old, past the limit of 10, and the third is new.
            // Entry and disk file get the same date.
            const Seconds date = Date_Now() - (number < 3 ? 20 * kSecsPerDay : 0);
            entry->SetDate(date, DateKind::File);
            ASSERT_TRUE(entry->RewriteHeader() && Dos_SetFileTime(entry->GetFullFileName(), date));
        }
        const std::string path = Entry(name, 1)->GetFullFileName();
        // No area opens under this number, so the expired files cannot be saved and all three
        // stay.
        crunchInto("77000000");
        EXPECT_THAT(Subjects(name), ElementsAre("A", "B", "C"));
        // This is the number of the RA file area, which ends up with A and B from both source
        // areas.
        crunchInto("03030000");
        EXPECT_THAT(Subjects(name), ElementsAre("C"));
        EXPECT_FALSE(Exists(path));
    }
    EXPECT_THAT(Subjects(kRa), ElementsAre("A", "B", "A", "B"));
}

TEST_F(CrunchTest, AFailedWriteLosesNothingThatStays) {
    for (const std::string file : {"A", "B"}) Post(kTalk, file, file, file + ".ZIP");
    // The disk fails at a later write in each round, so the crunch is broken off at different
    // steps. Each round works on the base the last one left, so that must be usable as well.
    for (int writes = 1; writes < 12; ++writes) {
        platform::InjectFault(platform::Fault::DiskFull, writes);
        Base_Crunch(databases, ui.user(), kTalk, true);
        platform::InjectFault(platform::Fault::None);
        EXPECT_EQ(Body(kTalk, 1) + Body(kTalk, 2), "AB");
    }
}

}  // namespace
}  // namespace vlm
