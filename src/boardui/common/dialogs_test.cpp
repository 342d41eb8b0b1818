/*
 * Drives the pager, the choice lists and the text editor through a test terminal: keys are laid
 * ready with Type, the function runs until it has used them, and the result is read from the
 * screen rows or the return value.
 */
#include "boardui/common/choice_lists.h"
#include "boardui/common/edit_text.h"
#include "boardui/common/pager.h"
#include "comm/terminal/terminal_fixture.h"
#include "foundation/records/db_file.h"
#include "foundation/records/transfer_rec.h"
#include "foundation/startup/runner.h"

namespace vlm {
namespace {

using testing::HasSubstr;
using testing::Not;

using DialogTest = TerminalTest;

TEST_F(DialogTest, ThePagerBreaksLongLinesAcrossPages) {
    std::string text;
    for (int number = 1; number <= 21; ++number) text += "line " + std::to_string(number) + "\n";
    PutFile("C:\\LONG.TXT", text + std::string(80, 'x') + "rest\nlast\n");

    // M goes on to the second page, S starts over from there although the text is at its end, and
    // Esc leaves with the first page on the screen. The 21 short lines fill rows 2 to 22, so the
    // long one lands on row 23.
    Type("MS\x1b");
    Pager_ShowTextFile(terminal, "C:\\LONG.TXT");
    EXPECT_THAT(Sent(), HasSubstr("last"));
    EXPECT_EQ(Row(2), "line 1");
    EXPECT_EQ(Row(23), std::string(80, 'x'));

    Type("MM");
    Pager_ShowTextFile(terminal, "C:\\LONG.TXT");
    // The empty row 4 shows that the rest of the first page was cleared.
    EXPECT_EQ(Row(2) + Row(3) + Row(4), "restlast");
    EXPECT_TRUE(terminal.Online());
}

TEST_F(DialogTest, OnlyProtocolsThatFitAreOfferedOrTaken) {
    const TransferRec protocols[] = {
        {.description = "Blocks", .key = "B", .offered = true},
        {.description = "Stream", .key = "S", .offered = true, .namesFiles = true},
        {.description = "Hidden", .key = "H", .namesFiles = true},
    };
    std::int32_t number = 0;
    for (const TransferRec& protocol : protocols) {
        ASSERT_TRUE(DbFile_WriteRec(board, DbFileId::Transfer, BytesOf(protocol), ++number));
    }
    session.record.protocol = 1;
    EXPECT_EQ(Choose_Protocol(terminal, {}, 3), 1);

    // B cannot name files and H is not offered, so both keys are ignored and S is the first that
    // counts. The stored protocol 1 does not fit either, or no list would appear.
    Type("bhs");
    EXPECT_EQ(Choose_Protocol(terminal, {.namesFiles = true}, 3), 2);
    EXPECT_EQ(Row(3), "[S] Stream");

    Type("\x1b");
    EXPECT_EQ(Choose_Protocol(terminal, {}, 3, OwnChoice::Ignore), std::nullopt);
    // Counted from 0, so 39 is column 40, where the second column begins.
    EXPECT_EQ(Row(3).find("[S] Stream"), 39U);
    EXPECT_THAT(Screen(), Not(HasSubstr("Hidden")));
}

TEST_F(DialogTest, TheOtherListsGiveTheRecordsNumber) {
    ASSERT_TRUE(DbFile_Write(board, CharsetRec{.names = {"PC", "437"}}));
    ASSERT_TRUE(DbFile_Write(board, PackerRec{.name = "Squeeze", .key = "Q", .forCallers = true}, 2));
    // One run of keys serves four lists: a for the language, 1 for the character set, q for the
    // packer and 3 for the emulation. The 2 and the 6 fit no item and must be passed over.
    Type("a21q63");
    EXPECT_EQ(Choose_Language(terminal, 1), 1);
    EXPECT_EQ(Choose_Charset(terminal, 1), 1);
    EXPECT_EQ(Row(1), "[1] PC 437");
    EXPECT_EQ(Choose_Packer(terminal, 1), 2);
    EXPECT_EQ(Choose_Emulation(terminal, 1), 3);

    port().SetCarrier(false);
    EXPECT_EQ(Choose_Emulation(terminal, 1), std::nullopt);
}

TEST_F(DialogTest, TheSysopsEditorGetsTheSecondsLeftAndTheFile) {
    platform::SetEnv("TEMP", board.dataDir);
    Swap_InitUnit(board);
    session.timeFrozen = true;
    // On a remote line the seconds are the third argument and the path is the fourth. With the
    // time frozen, 99 minutes give 5940.
    PutScript("C:\\BOX\\BATCH\\#EDITOR.BAT", "printf %s \"$3\" > \"$4\"");
    EXPECT_TRUE(Edit_TextFile(terminal, "C:\\MY NOTE.TXT"));
    EXPECT_EQ(GetFile("C:\\MY NOTE.TXT"), "5940");
    Swap_ExitProc();
    platform::SetEnv("TEMP", "");
}

}  // namespace
}  // namespace vlm
