/*
 * Drives both lists from the outside: a test posts entries, queues the keys in advance, runs a
 * list until it ends and then looks at the screen, the marks, the sent text or the command lines.
 * The keys have to include whatever ends the list, as nothing can be typed while it runs. Windows
 * start in row 3, which leaves the row list rows 4 to 7 and the reader text rows 5 to 7, so small
 * numbers of entries and lines already fill several pages.
 */
#include "boardui/lists/entry_lists.h"

#include "boardui/screen_fixture.h"
#include "comm/terminal/rip_display_fixture.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr std::string_view kTalk = "/LOCAL/TALK";
constexpr std::int32_t kTalkNumber = 1010000;

class EntryListTest : public ScreenTest {
protected:
    void PostMany(int count) {
        for (int number = 1; number <= count; ++number) Post(kTalk, "Subject " + std::to_string(number));
    }

    void SetFlag(std::int32_t number, EntryFlag flag) {
        const AreaBasePtr base = Entry(kTalk, number);
        base->SetFlag(flag, true);
        ASSERT_TRUE(base->RewriteHeader());
    }

    // In rows 4 to 7.
    std::vector<int> List(const std::string& keys, MarkList* source = nullptr) {
        // The Esc that ends the list is added here, so a test passes just the keys before it.
        Type(keys + kEsc);
        EXPECT_TRUE(EntryList_Run(ui, {.markSource = source, .area = listed, .bottomRow = 9}));
        EXPECT_TRUE(TookAllKeys());
        std::vector<int> numbers;
        // The first two columns hold the cursor and the mark sign; the number is the first word
        // after them.
        for (const std::string& row : Rows(4, 7)) numbers.push_back(Str_TextToLong(Str_ExtractWord(1, row.substr(2))));
        return numbers;
    }

    // Unlike List, this adds no Esc, so that a test can also show the reader ending by itself
    // after the last entry.
    void Read(const std::string& keys, std::int32_t area = kTalkNumber, MarkList* source = nullptr) {
        Type(keys);
        EXPECT_TRUE(
            EntryList_Run(ui, {.style = ListStyle::Reader, .markSource = source, .area = area, .bottomRow = 8}));
        EXPECT_TRUE(TookAllKeys());
    }

    std::int32_t listed = kTalkNumber;
};

// Ten of the twelve entries are visible, in pages of 11 10 9 7, then 6 5 4 3, then 2 1. An "n" on
// the last page and a "p" on the first change nothing.
TEST_F(EntryListTest, PagesThroughWhatTheCallerMaySee) {
    PostMany(12);
    SetFlag(12, EntryFlag::Deleted);
    SetFlag(8, EntryFlag::Withheld);
    EXPECT_THAT(List(""), ElementsAre(11, 10, 9, 7));
    EXPECT_THAT(List("p"), ElementsAre(11, 10, 9, 7));
    EXPECT_THAT(List("n"), ElementsAre(6, 5, 4, 3));
    EXPECT_THAT(List("nnnn"), ElementsAre(2, 1));
    // Going back counts positions, not visible entries: from 2 to 6, then from 6 to 10, because 8
    // is hidden. The third "p" is therefore needed to reach 11.
    EXPECT_THAT(List("nnppp"), ElementsAre(11, 10, 9, 7));
    // Three downs reach the last of the four rows and the fourth turns the page.
    EXPECT_THAT(List(Times(4, kDown)), ElementsAre(6, 5, 4, 3));
    EXPECT_THAT(Row(4), testing::EndsWith(" Subject 6"));
    EXPECT_TRUE(terminal.screenCleared());
    EXPECT_EQ(record.area.name, kTalk);
}

// Two areas with the same base but different base numbers, so that their entries share one run of
// numbers. The list under test is that of the first area.
class SharedBaseTest : public EntryListTest {
protected:
    SharedBaseTest() {
        AreaRec other = Area("/FIDO/HUDSON");
        other.name = "/FIDO/OTHER";
        other.number = "04990000";
        ++other.baseNumber;
        EXPECT_TRUE(Area_Add(*databases.areas, other));
        listed = Area_Number(Area("/FIDO/HUDSON"));
    }
};

TEST_F(SharedBaseTest, ListsOnlyTheAreasOwnNumbers) {
    // The first area gets 2, 5, 8, 11, 14 and 17 of the 24 numbers; the others belong to its
    // neighbour.
    for (int number = 1; number <= 24; ++number)
        Post(number % 3 == 2 && number < 20 ? "/FIDO/HUDSON" : "/FIDO/OTHER", "Hi");
    EXPECT_THAT(List(""), ElementsAre(17, 14, 11, 8));
    EXPECT_THAT(List("nn"), ElementsAre(5, 2));
    // Back from 5 starts the search at 9 and finds 11; back from 11 starts it at 15 and finds 17.
    EXPECT_THAT(List("npp"), ElementsAre(17, 14, 11, 8));
}

TEST_F(EntryListTest, ReadsEveryKindOfFidoBase) {
    for (const std::string area : {"/FIDO/HUDSON", "/FIDO/JAM", "/FIDO/MSG", "/FIDO/SQUISH"}) {
        Post(area, "Echo", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
        // With three text rows the seven lines make the pages 1-3, 4-6 and 7. Two steps on and one
        // back end on 4-6.
        Read("mmp" + kEsc, Area_Number(Area(area)));
        EXPECT_THAT(Rows(4, 7), ElementsAre(HasSubstr("Echo"), "4", "5", "6")) << area;
    }
}

TEST_F(EntryListTest, RefusesWhatItCannotShow) {
    EXPECT_FALSE(EntryList_Run(ui, {.area = 99}));
    EXPECT_FALSE(EntryList_Run(ui, {.style = ListStyle::Reader, .area = kTalkNumber}));
    // An empty area still opens as a list, but with no row under the cursor neither a mark nor a
    // command line may come of these keys.
    EXPECT_TRUE(List(" r\rd" + kEsc).empty());
    EXPECT_TRUE(commands.empty());

    PostMany(1);
    ChangeArea(kTalk, [](AreaRec& area) { area.readLevel = 0; });
    // The row list asks for the right to see an entry, the reader for the right to read it. At
    // this level the entry is therefore listed, yet neither marked nor opened.
    EXPECT_THAT(List(" "), ElementsAre(1));
    EXPECT_TRUE(marks.empty());
    EXPECT_FALSE(EntryList_Run(ui, {.style = ListStyle::Reader, .area = kTalkNumber}));
}

TEST_F(EntryListTest, KeepsItsWindowOnTheScreen) {
    PostMany(30);
    Type(kEsc);
    // A bottom row beyond the screen is brought back to the last one, 24, where the menu's prompt
    // then stands.
    EXPECT_TRUE(EntryList_Run(ui, {.area = kTalkNumber, .bottomRow = 99}));
    EXPECT_THAT(Row(24), StartsWith("Choice: "));

    Post("/FILES/UPLOAD", "Its form is as high as the window", "data", "A.BIN");
    Type(kEsc);
    EXPECT_TRUE(EntryList_Run(ui, {.style = ListStyle::Reader, .area = 3010000, .bottomRow = 19}));
    EXPECT_THAT(Row(19), StartsWith("Choice: "));
}

TEST_F(EntryListTest, ShowsOnlyTheCallersOwnNetMail) {
    Post("Anna Berg@2:240/1", "Hers");
    Post("Carl Away@2:240/1", "His");
    listed = kNetmailArea;
    EXPECT_EQ(List("").size(), 1U);
    EXPECT_THAT(Sent(), AllOf(HasSubstr("Hers"), Not(HasSubstr("His"))));
}

TEST_F(EntryListTest, MarksByBlankAndByClick) {
    PostMany(3);
    Post(kTalk, "Long", std::string(3000, 'x'));
    RecordingRip& rip = RecordingRip::AttachTo(terminal);
    const std::string click = "\xC7";
    // A blank marks 4 and moves to 3, the next one marks 3 and moves to 2, Up returns to 3 and the
    // third blank unmarks it. The click on row 4 marks entry 1; those on rows 0 and 9 hit nothing.
    // No click moves the cursor, which stays on 2. The zero is added as a char because a string
    // literal would end before it.
    List("  " + kUp + " " + click + "\x04" + click + '\0' + click + "\x09");
    EXPECT_TRUE(marks.IsMarked(kTalkNumber, 4) && marks.IsMarked(kTalkNumber, 1));
    EXPECT_EQ(marks.Total(MarkKind::Any, MarkMeasure::Count), 2);
    EXPECT_THAT(Rows(4, 7), ElementsAre(StartsWith(" *4"), StartsWith("  3"), StartsWith("> 2"), StartsWith(" *1")));
    EXPECT_EQ(Row(2).substr(70), "KB:3");
    EXPECT_THAT(rip.TakeCalls(), Contains("CellMouseField 1,7-80,7 " + click + "\x04"));
}

TEST_F(EntryListTest, SaysWhyAnEntryCannotBeMarked) {
    Post(kTalk, "Gone", "data", "GONE.BIN");
    Dos_DelFile(Entry(kTalk, 1)->GetFullFileName());
    List(" x");
    EXPECT_THAT(Sent(), HasSubstr("The file of this entry is not here."));
    EXPECT_TRUE(marks.empty());
}

TEST_F(EntryListTest, TurnsChoicesIntoCommandLines) {
    PostMany(2);
    Post(kTalk, "A file", "data", "A.BIN");
    // The first "r" asks, as the cursor is on the top row. After Down the second one reads from
    // entry 2 at once, without a question, since nothing is marked. Each later letter pair is a
    // command and its target, and the last "f" is given up with Esc, so it leaves no command line.
    List("rtdt" + kDown + "rdfemfof" + kEsc);
    EXPECT_THAT(commands,
                ElementsAre("LESEN 3", "DOWNLOAD 3", "LESEN 2-", "CAPTURE 2-", "VERWALTER #", "WEITERLEITEN "));
}

TEST_F(EntryListTest, NamesMarksByTheirPositionsAndPassesOverDeadOnes) {
    PostMany(9);
    SetFlag(9, EntryFlag::Deleted);
    Mark(kTalk, 7, 9);
    // Marks an entry and an area that do not exist; both keep a position among the marks although
    // they are never shown.
    ASSERT_TRUE(marks.MarkNumber(kTalkNumber, 50, MarkKind::Any) && marks.MarkNumber(5, 1, MarkKind::Any));
    MarkList source = marks;
    EXPECT_THAT(List("rt", &source), ElementsAre(8, 7));
    Read("ftn" + kEsc, 0, &source);
    // The positions are 1 for the mark in area 5, then 2, 3 and 4 for entries 7, 8 and 9. Entry 8
    // is thus named 3 and entry 7 is named 2.
    EXPECT_THAT(commands, ElementsAre("@LESEN 3", "@WEITERLEITEN 2"));
    EXPECT_THAT(Row(4), HasSubstr("Subject 8"));
}

TEST_F(EntryListTest, ReaderPagesBothWaysAndEndsAfterTheLastEntry) {
    std::string text = "    > quoted\r\n1234567890> plain\r\n";
    for (int number = 3; number <= 450; ++number) text += "line " + std::to_string(number) + "\r\n";
    Post(kTalk, "Long", text);
    Post(kTalk, "A file", "data", "A.BIN");
    Post(kTalk, "Hidden");
    SetFlag(3, EntryFlag::Withheld);

    // Back on the first page of the first entry must leave the reader open where it is.
    Read("p" + kEsc);
    EXPECT_THAT(Rows(5, 7), ElementsAre("    > quoted", "1234567890> plain", "line 3"));
    // The ">" at index 4 makes a quote; the one at index 10 comes too late in its line to count as
    // one.
    EXPECT_NE(AttrAt(1, 5), AttrAt(1, 6));
    EXPECT_EQ(AttrAt(1, 6), AttrAt(1, 7));
    Read(Times(120, "m") + kUp + kUp + kEsc);
    EXPECT_THAT(Rows(5, 7), ElementsAre("line 355", "line 356", "line 357"));
    // A file entry has no further text page and the entry after it is withheld, so "m" ends the
    // reader without Esc.
    Read("nm");
    EXPECT_THAT(Rows(5, 7), ElementsAre(HasSubstr("carries a file")));
    EXPECT_THAT(Sent(), Not(HasSubstr("Hidden")));
}

TEST_F(EntryListTest, ReaderReturnsToItsPageAfterTheHeader) {
    Post(kTalk, "Two pages", "1\r\n2\r\n3\r\n4\r\n");
    Type("mi");
    Type(Times(4, "x") + kEsc);
    EXPECT_TRUE(EntryList_Run(ui, {.style = ListStyle::Reader, .area = kTalkNumber, .bottomRow = 8}));
    EXPECT_THAT(Sent(), HasSubstr("Message id:"));
    EXPECT_THAT(Rows(3, 7), ElementsAre(HasSubstr("From:"), HasSubstr("Two pages"), "4"));
}

TEST_F(EntryListTest, PrivateMailIsMaskedLocallyAndCountsAsRead) {
    Post("ANNA", "Psst", "Secret words\r\n");
    ASSERT_TRUE(Entry("ANNA", 1)->IsUnread());
    Read(kEsc, kPrivateMailArea);
    EXPECT_THAT(Sent(), HasSubstr("Secret words"));
    // The text goes out to the caller but must not show on the local screen, and the mask must be
    // lifted again when the reader ends.
    EXPECT_THAT(Rows(1, 8), Not(Contains(HasSubstr("Secret"))));
    EXPECT_FALSE(terminal.LocalMask());
    EXPECT_FALSE(Entry("ANNA", 1)->IsUnread());
}

}  // namespace
}  // namespace vlm
