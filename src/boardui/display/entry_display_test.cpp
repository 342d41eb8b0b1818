/*
 * Checks the display of single entries by the text sent, the rows on the screen and the pending
 * error. Each test stores an entry and calls a display function, with the keys for its stops typed
 * beforehand where it needs them. TookAllKeys then proves that the display stopped exactly as
 * often as expected. For archives a script stands in for the archiver, so a test decides what
 * unpacking leaves behind.
 */
#include "boardui/display/entry_display.h"

#include "boardui/screen_fixture.h"

namespace vlm {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

constexpr std::string_view kTalk = "/LOCAL/TALK";
constexpr std::string_view kFiles = "/FILES/UPLOAD";
constexpr DisplayPlace kWholeScreen{.questionRow = 24};

class EntryDisplayTest : public ScreenTest {
protected:
    // An archive that lists "file_id.diz", and an archiver that runs these lines in its place.
    AreaBasePtr PostArchive(std::string_view unpack) {
        // The small letters also test that the member is found whatever its case in the archive.
        const std::string member = "file_id.diz";
        // The explicit lengths keep the zero bytes, at which a plain C string would end.
        Post(kFiles, "Plain description",
             std::string("PK\x03\x04\x0A", 5) + std::string(21, '\0') + std::string("\x0B\0\0\0", 4) + member, "A.ZIP");
        PutScript(board.portData.batchDir.str() + "ZIP.BAT", unpack);
        return Entry(kFiles, 1);
    }
};

TEST_F(EntryDisplayTest, ShowsEveryHeaderLineThatThereIsInPages) {
    const AreaBasePtr base = Base_OpenByName(databases, kTalk, OpenMode::Single);
    ASSERT_TRUE(base->InitNew());
    // The special characters here and in the subject must reach the screen as they are and not act
    // as codes in the text.
    base->SetFrom("joe@far.away (Joe ]$ Far)");
    base->SetSubject("100%S sure");
    for (const char* recipient : {"/ONE", "/TWO", "/THREE"}) base->SetTo(recipient);
    ASSERT_TRUE(base->WriteNew());

    Type("xxx");
    // The lines start on row 4 and the prompt is on row 8, which leaves four lines a page. The
    // sender and three recipients fill the first, so the subject comes after a key prompt.
    EXPECT_TRUE(Msg_Display(ui, *base, 1, {.titleRow = 3, .height = 5}));
    EXPECT_TRUE(TookAllKeys());
    const std::string sent = Sent();
    EXPECT_THAT(sent, ContainsRegex("Joe ]\\$ Far.*To: +/ONE.*To: +/TWO.*To: +/THREE.*any key.*100%S sure"));
    EXPECT_THAT(sent, Not(HasSubstr("File")));
}

TEST_F(EntryDisplayTest, RefusesWithAReason) {
    for (const char* subject : {"Open", "Deleted", "Withheld"}) Post(kTalk, subject);
    // Entry 1 stays readable. The flags must be written to the area, because the displays below
    // use another base.
    for (const auto& [number, flag] : {std::pair{2, EntryFlag::Deleted}, {3, EntryFlag::Withheld}}) {
        const AreaBasePtr entry = Entry(kTalk, number);
        entry->SetFlag(flag, true);
        entry->RewriteHeader();
    }
    const AreaBasePtr base = Entry(kTalk, 1);
    for (const auto& [number, reason] :
         {std::pair{2, "Message 2 is deleted."}, {3, "Message 3 cannot be read."}, {4, "There is no message 4."}}) {
        EXPECT_FALSE(Msg_Display(ui, *base, number, kWholeScreen));
        EXPECT_EQ(Inp_TakeError(), reason);
    }
    // The number 0 makes the display ask, and the typed 1 leads to a message, which is no file.
    Type("1\r");
    EXPECT_FALSE(File_Display(ui, *base, 0, kWholeScreen));
    EXPECT_EQ(Inp_TakeError(), "Entry 1 holds no file.");
}

TEST_F(EntryDisplayTest, EachDateOfAFileIsOfOneKind) {
    Post("/FILES/RA", "Dated", "data", "A.BIN");
    const AreaBasePtr base = Entry("/FILES/RA", 1);
    base->SetDate(Date_TextToSecs("01.02.1993", "04:05:06"), DateKind::File);
    base->SetDate(Date_TextToSecs("07.08.1994", "10:11:12"), DateKind::Stored);
    Entry_ShowValues(terminal, *base, 3);
    // Index 54 is column 55, where the right values of a file start. All parts of the two dates
    // differ, so a mix of both kinds would show.
    EXPECT_EQ(Row(3).substr(54) + Row(4).substr(54), "01.02.1993 04:05:0607.08.1994 10:11:12");
}

TEST_F(EntryDisplayTest, ShowsTheArchivesOwnDescriptionInPages) {
    const AreaBasePtr base = PostArchive("seq 20 > FILE_ID.DIZ");
    // Twenty lines at nine a page make three pages. Two keys turn them, and the third ends
    // File_Display.
    Type("xxx");
    EXPECT_TRUE(File_Display(ui, *base, 1, kWholeScreen));
    EXPECT_TRUE(TookAllKeys());
    // The title is on row 2 and the form starts on row 3, so the description has rows 10 to 18.
    EXPECT_EQ(Rows(10, 18), (Texts{"19", "20"}));
    EXPECT_FALSE(Exists(ui.TempFile("FILE_ID.DIZ")));
}

TEST_F(EntryDisplayTest, FollowsNoLinkOutOfAnArchive) {
    PutFile(ui.TempFile("SECRET"), "Top secret");
    const AreaBasePtr base = PostArchive("ln -s SECRET FILE_ID.DIZ");
    Type("x");
    EXPECT_TRUE(File_Display(ui, *base, 1, kWholeScreen));
    // Shows that the archiver was reached, so it was the result of unpacking that was turned down.
    // The entry's own description takes its place and needs just the one key.
    EXPECT_THAT(Sent(), HasSubstr("Unpacking"));
    EXPECT_EQ(Rows(10, 18), Texts{"Plain description"});
}

}  // namespace
}  // namespace vlm
