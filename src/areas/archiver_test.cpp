/*
 * Runs real command lines through Packer_Run, with the starter board's own two archivers and with
 * a third record that a test writes. The runs have no ExecLine, and their results are read back
 * from the files they leave on the fixture's drive C.
 */
#include "areas/archiver.h"

#include <gmock/gmock.h>

#include "foundation/records/db_file.h"
#include "foundation/startup/runner.h"
#include "install/board_fixture.h"
#include "platform/directory.h"

namespace vlm {
namespace {

using testing::ElementsAre;

// Numbers in the starter board's global table; the first has the extension ZIP, the second TSA.
constexpr int kZip = 1;
constexpr int kStoreOnly = 2;

class ArchiverTest : public BoardTest {
protected:
    ArchiverTest() {
        platform::SetEnv("TEMP", board.portData.tempDir);
        Swap_InitUnit(board);
        PutDirectory("C:\\OUT");
    }
    ~ArchiverTest() override {
        Swap_ExitProc();
        // The environment belongs to the process and would otherwise carry this board's directory
        // into a later test.
        platform::SetEnv("TEMP", "");
    }

    // A program that notes its arguments.
    static void PutWitness(std::string_view path) { PutScript(path, R"(printf '[%s]' "$@" >"$VLM_DRIVE_C/ARGS")"); }

    bool Run(const PackerJob& job) { return Packer_Run(board, nullptr, job); }
};

TEST_F(ArchiverTest, FindsArchiversInTheRightTable) {
    EXPECT_EQ(Packer_GetExtension(board, 0), "ZIP");
    EXPECT_EQ(Packer_GetExtension(board, 9), "");
    EXPECT_EQ(Packer_FindByExtension(board, "tsa"), kStoreOnly);
    EXPECT_TRUE(Packer_ForCallers(board, kZip));
    // 0 is refused here although the lookup above takes it as 1. Archiver 2 exists but is not for
    // callers, and 9 does not exist.
    for (const int number : {0, kStoreOnly, 9}) EXPECT_FALSE(Packer_ForCallers(board, number));

    board.portData.ownPackers = true;
    // From here on the port's table hides the global one, so ZIP is found only by asking for the
    // global table.
    ASSERT_TRUE(DbFile_Write(board, PackerRec{.extension = "OWN"}, 1, board.port));
    EXPECT_EQ(Packer_FindByExtension(board, "ZIP"), 0);
    EXPECT_EQ(Packer_GetExtension(board, 1), "OWN");
    EXPECT_EQ(Packer_GetExtension(board, 1, PackerTable::Global), "ZIP");
}

TEST_F(ArchiverTest, FillsTheTemplateAndKeepsEachValueOneArgument) {
    ASSERT_TRUE(DbFile_Write(
        board, PackerRec{.freeText = "-a -b", .extension = "x", .packCommand = "arc %a %z %s %d.%x %s"}, 3));
    PutWitness(board.portData.programDir.str() + "ARC");
    ASSERT_TRUE(Run({.packer = 3, .source = "a b;%D %E1", .destination = "to"}));
    // The witness puts each argument in brackets. The free text splits into two, while the source
    // stays one and its own "%D" is not filled. "%d.%x" becomes "to.x", and the second "%s" is
    // left over, in capitals, because a fill takes only the first place.
    EXPECT_EQ(GetFile("C:\\ARGS"), "[PACK][-a][-b][a b;%D %E1][to.x][%S]");
    EXPECT_FALSE(Run({.packer = 3, .operation = PackerOp::List})) << "it has no such command";
}

TEST_F(ArchiverTest, TheStarterBoardsStoreOnlyArchiverPacksAndUnpacks) {
    PutScript("C:\\BIN\\TESSARC", "exec '" + std::string(VLM_BIN_DIR) + "/tessarc' \"$@\"");
    PutFile("C:\\IN\\PUFFER", "Mail");
    ASSERT_TRUE(Run({kStoreOnly, PackerOp::PackAndDelete, "C:\\IN\\*.*", "C:\\A.TSA"}));
    EXPECT_FALSE(Exists("C:\\IN\\PUFFER"));
    ASSERT_TRUE(Run({kStoreOnly, PackerOp::Unpack, "C:\\A.TSA", "C:\\OUT\\"}));
    // The file comes out under the archive's name, not as PUFFER.
    EXPECT_EQ(GetFile("C:\\OUT\\A.TSA"), "Mail");
}

TEST_F(ArchiverTest, TheStarterBoardsZipPacksAndUnpacks) {
    PutFile("C:\\IN\\file_id.diz", "About");
    PutFile("C:\\IN\\PUFFER", "Mail");
    ASSERT_TRUE(Run({kZip, PackerOp::PackAndDelete, "C:\\IN\\*.*", "C:\\A.ZIP"}));
    EXPECT_THAT(platform::FindNames("C:\\IN\\*.*"), ElementsAre());

    // The member is asked for in capitals although it was packed in lower case. With an empty
    // destination it lands in the working directory, C:\OUT\.
    ASSERT_TRUE(Run({kZip, PackerOp::Unpack, "C:\\A.ZIP", "", "FILE_ID.DIZ", "C:\\OUT\\"}));
    EXPECT_THAT(platform::FindNames("C:\\OUT\\*.*"), ElementsAre("FILE_ID.DIZ"));
    ASSERT_TRUE(Run({kZip, PackerOp::UnpackWithPath, "C:\\A.ZIP", "C:\\IN\\"}));
    EXPECT_EQ(GetFile("C:\\IN\\PUFFER"), "Mail");
    // PUFFER is plain text and no archive, and the next pattern matches no file; both must come
    // back as failures.
    EXPECT_FALSE(Run({kZip, PackerOp::Unpack, "C:\\IN\\PUFFER", "C:\\OUT\\"}));
    EXPECT_FALSE(Run({kZip, PackerOp::Pack, "C:\\IN\\*.NIX", "C:\\B.ZIP"}));
}

TEST_F(ArchiverTest, ALinkInAZipIsNotUnpacked) {
    // The -y makes zip store the link itself instead of the contents of the file it points to.
    PutScript("C:\\LINK.BAT", R"(cd "$VLM_DRIVE_C" && ln -s /etc/passwd FILE_ID.DIZ && zip -qy A.ZIP FILE_ID.DIZ)");
    ASSERT_TRUE(Dos_SwapExec(board, CommandLine("C:\\LINK.BAT")));
    // The run still counts as a success; the link is merely left out.
    EXPECT_TRUE(Run({kZip, PackerOp::Unpack, "C:\\A.ZIP", "C:\\OUT\\"}));
    EXPECT_FALSE(Exists("C:\\OUT\\FILE_ID.DIZ"));
}

}  // namespace
}  // namespace vlm
