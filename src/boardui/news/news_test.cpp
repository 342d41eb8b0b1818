/*
 * Tests the listing of new entries, both exports and the entry edit by typing keys ahead and then
 * looking at the screen, the recorded commands, the files and the database. The fixture leaves one
 * old entry in /LOCAL/TALK; PostNews adds two new ones there and one in /NET/ZCONNECT. Tests that
 * export call UseTools first, which puts small scripts in place of the archiver and the transfer
 * program.
 */
#include "boardui/news/news.h"

#include "boardui/news/entry_edit.h"
#include "boardui/screen_fixture.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

constexpr std::string_view kTalk = "/LOCAL/TALK";
constexpr std::string_view kNet = "/NET/ZCONNECT";

class NewsTest : public ScreenTest {
protected:
    // The clock moves a minute before and after newSince is taken, so the first entry is clearly
    // older and whatever a test posts is clearly newer.
    NewsTest() : ScreenTest("[user ANNA]\nsubscribe = *\npacker = 1\nprotocol = 1\n") {
        Post(kTalk, "Old hat");
        clock.Advance(std::chrono::minutes(1));
        record.user.newSince = Date_Now();
        clock.Advance(std::chrono::minutes(1));
    }

    void PostNews() {
        Post(kTalk, "Fresh one");
        Post(kTalk, "Fresh two");
        Post(kNet, "From afar");
    }

    // The archiver keeps the text in C:\PACKED.
    void UseTools(int transferResult) {
        // The script copies its third argument to the second without the leading -D, so the
        // archive is the plain text and can be searched.
        PutScript(board.portData.batchDir.str() + "ZIP.BAT",
                  R"(cp "$3" "${2#-D}"; cp "$3" )" + driveC.path() + "/PACKED");
        // The exit code is the outcome of the transfer, and the tests expect 0 to count as
        // received.
        PutScript(board.portData.programDir.str() + "TRANSFER.BAT", "exit " + std::to_string(transferResult));
    }
};

TEST_F(NewsTest, NothingNewLeavesTheCallerWhereHeIs) {
    record.area = Area(kTalk);
    EXPECT_FALSE(News_ListNew(ui, AreaFilter::Any, 22));
    EXPECT_THAT(Inp_TakeError(), HasSubstr("nothing new"));
    EXPECT_FALSE(News_Export(ui, AreaFilter::Any, ExportForm::Ask, 22));
    EXPECT_TRUE(Inp_HasError());
    // A search without a result must not move the caller to another area.
    EXPECT_EQ(record.area.name, kTalk);
}

TEST_F(NewsTest, ListWalksTheAreasAndEndsBehindTheLast) {
    PostNews();
    // Plus steps to /NET/ZCONNECT and minus back to /LOCAL/TALK; r and f then lead to the reading
    // command, and Esc ends the list.
    Type("+-rf" + kEsc);
    EXPECT_TRUE(News_ListNew(ui, AreaFilter::Any, 22));
    EXPECT_THAT(Rows(3, 19), ElementsAre(EndsWith("Fresh two"), EndsWith("Fresh one")));
    EXPECT_THAT(Rows(22, 24), ElementsAre(HasSubstr("the first"), EndsWith("*>/LOCAL/TALK"), EndsWith(kNet)));
    EXPECT_THAT(commands, ElementsAre("LESEN 3- /WU:3 /WD:21"));

    // The second plus goes behind the last area and ends the list without Esc. The caller stays in
    // the last area shown.
    Type("++");
    EXPECT_TRUE(News_ListNew(ui, AreaFilter::Any, 22));
    EXPECT_TRUE(TookAllKeys() && terminal.screenCleared());
    EXPECT_EQ(record.area.name, kNet);
}

TEST_F(NewsTest, ExportTellsWhetherItArrived) {
    PostNews();
    for (const int transferResult : {0, 1}) {
        UseTools(transferResult);
        EXPECT_EQ(News_Export(ui, AreaFilter::Any, ExportForm::Templates, 22), transferResult == 0);
        // The collected text must be gone after a failed transfer as well as after a good one.
        EXPECT_FALSE(Exists(ui.TempFile("DOWNTEXT.TXT")));
    }
    // The area holds three entries, one of them old, which leaves two.
    EXPECT_THAT(Sent(), HasSubstr("/LOCAL/TALK: 2 new"));
    EXPECT_THAT(GetFile("C:\\PACKED"), testing::ContainsRegex("Fresh one.*Fresh two.*From afar"));
    EXPECT_THAT(GetFile("C:\\PACKED"), Not(HasSubstr("Old hat")));
}

TEST_F(NewsTest, MarksAreExportedRawButNotWithoutTheTemplates) {
    UseTools(0);
    Mark(kTalk, 1, 1);
    Type("r");
    EXPECT_TRUE(Export_Marked(ui, marks, ExportForm::Ask, 22));
    EXPECT_THAT(GetFile("C:\\PACKED"), HasSubstr("BET: Old hat"));
    // One missing template is enough to stop the export, although the other is still there.
    Dos_Del(board.portData.textDir.str() + "MSGEXPO.ASC");
    EXPECT_FALSE(Export_Marked(ui, marks, ExportForm::Templates, 22));
}

TEST_F(NewsTest, EntryEditAsksForWhatIsMissing) {
    LogIn("SYSOP");
    Mark(kTalk, 1, 1);
    // Each edit must use up exactly the keys typed for it; a key left over would answer a question
    // of the next edit.
    const auto edit = [this](std::int32_t function, const std::string& keys) {
        EntryEditRequest request;
        request.function = function;
        Type(keys);
        const bool done = EntryEdit_Run(ui, marks, request, 22);
        EXPECT_TRUE(TookAllKeys());
        return done;
    };
    EXPECT_TRUE(edit(820, "mmmkny"));
    EXPECT_TRUE(Entry(kTalk, 1)->IsLocked());
    EXPECT_TRUE(edit(790, "yny"));
    EXPECT_FALSE(Entry(kTalk, 1)->IsLocked());
    // The cost is kept in units of 1/10000, so the typed 1.5 becomes 15000.
    EXPECT_TRUE(edit(720, "n1.5\r"));
    EXPECT_EQ(Entry(kTalk, 1)->GetCost(), 15000);
    // An empty answer to the question for a value ends the edit without a change. The subject
    // checked at the end shows that it survived.
    EXPECT_FALSE(edit(720, "n\r"));
    EXPECT_FALSE(edit(780, "n\r"));
    EXPECT_FALSE(edit(0, "m" + kEsc));
    EXPECT_EQ(Subjects(kTalk), Texts{"Old hat"});
}

}  // namespace
}  // namespace vlm
