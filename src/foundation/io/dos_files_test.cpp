/*
 * Tests the functions for files, names and the screen on a drive of the fixture, which PutFile
 * fills and Exists and GetFile inspect. Failures are judged by the result and by the log, where
 * silence matters as much as a message. Steps within a test build on each other, so their order
 * counts.
 */
#include "foundation/io/dos_files.h"

#include "foundation/foundation_fixture.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/dos_screen.h"
#include "foundation/util/screen.h"

namespace vlm {
namespace {

using testing::HasSubstr;

using DosFilesTest = FoundationTest;

TEST_F(DosFilesTest, NamesAreTakenApartAndChecked) {
    EXPECT_EQ(Dos_ExtractDir("C:\\A\\B.TXT") + "|" + Dos_ExtractName("C:\\A\\B.TXT"), "C:\\A\\|B.TXT");
    EXPECT_EQ(Dos_ExtractDir("B") + "|" + Dos_ExtractName("B"), "|B");
    // Both parts are taken at the first point, and the extension ends after three characters, so
    // "GZ" is lost.
    EXPECT_EQ(Dos_ExtractBase("ARCHIVE.TAR.GZ") + "|" + Dos_ExtractExt("ARCHIVE.TAR.GZ"), "ARCHIVE|TAR");
    EXPECT_TRUE(Dos_IsValidName("A1$%-@{}~!#()&_.\x8E\x99\x9A\xE1"));
    for (const char* name : {"", "a", "A B", "A..B", "A\\B", "A/B", "C:A", "A*"}) {
        EXPECT_FALSE(Dos_IsValidName(name)) << name;
    }
    EXPECT_EQ(Dos_SafeDeviceName("con"), "CON");
    EXPECT_EQ(Dos_SafeDeviceName("clock$"), "_CLOCK$");
    // The "_" makes nine characters, and the last one is cut off.
    EXPECT_EQ(Dos_SafeDeviceName("queltarn"), "_QUELTAR");
    // Six characters come from the clock, which must stand still for this to hold, and "07" from
    // the number.
    EXPECT_EQ(Dos_TimeName(7), "D1BU8C07");
}

TEST_F(DosFilesTest, DriveLettersAreMappedForThePort) {
    board.portData.driveMap.at('C' - 'A') = 'F';
    EXPECT_EQ(Dos_MapDrive(board, "c:\\X"), "F:\\X");
    EXPECT_EQ(Dos_MapDrive(board, "\\X"), "\\X");
    EXPECT_EQ(Dos_UnmapDrive(board, "f:\\X"), "C:\\X");
    // Slot C now holds F and no other slot holds C, so the letter stays as it is.
    EXPECT_EQ(Dos_UnmapDrive(board, "C:\\X"), "C:\\X");
}

TEST_F(DosFilesTest, UniqueNamesCountUpInTheExtensionUntilTheyRunOut) {
    std::vector<std::string> names;
    while (const auto name = Dos_UniqueName("C:\\", "FILE.ZIP")) {
        PutFile("C:\\" + names.emplace_back(*name), "");
        // Taking the names one by one would cost half a million look-ups.
        if (*name == "FILE.100") {
            // Leaves only FILE.999 free, so the loop ends after one more name.
            for (int number = 101; number < 999; ++number) PutFile("C:\\FILE." + std::to_string(number), "");
        }
    }
    // FILE.ZIP, ten names from ZI0, ninety from Z10, then 100 and 999 make 103.
    ASSERT_EQ(names.size(), 103U);
    EXPECT_EQ(names[0] + names[1] + names[11] + names[102], "FILE.ZIPFILE.ZI0FILE.Z10FILE.999");
    PutFile("C:\\BARE", "");
    EXPECT_EQ(Dos_UniqueName("C:\\", "BARE"), "BARE.0");
}

TEST_F(DosFilesTest, DeletingNeedsAFullPathAndSparesReadOnlyFiles) {
    for (const char* name : {"C:\\A.TMP", "C:\\B.TMP", "C:\\C.TXT"}) PutFile(name, "xy");
    EXPECT_FALSE(Dos_Del("*.TMP"));
    Dos_ClearDir("", true);
    Dos_DelFile("C:\\*.TMP");
    // Both files of two bytes are still there, so none of the three calls above deleted them: the
    // mask had no drive, the directory was empty, and the "*" was taken literally.
    EXPECT_EQ(Dos_FilesSize("C:\\*.TMP"), 4);

    ASSERT_TRUE(Dos_Attr("C:\\A.*", platform::kAttrReadOnly));
    EXPECT_FALSE(Dos_Del("C:\\*.TMP"));
    EXPECT_THAT(LogText(), HasSubstr("VLM_DOS: Dos_Del: I/O-Error Nr.:5 - File:C:\\*.TMP [DOS]"));
    // B.TMP is gone although A.TMP failed before it, so one failure does not end the work.
    EXPECT_EQ(platform::FindNames("C:\\*.*"), (std::vector<std::string>{"A.TMP", "C.TXT"}));
}

TEST_F(DosFilesTest, ATreeIsMadeAndClearedWithoutFollowingLinks) {
    ASSERT_TRUE(MakeDir("C:\\A\\A_RATHER_LONG_NAME\\C\\"));
    EXPECT_TRUE(Dos_DirExists("C:\\A\\A_RATHER_LONG_NAME\\C\\"));
    EXPECT_FALSE(Dos_FileExists("C:\\A"));
    PutFile("C:\\A\\D\\FILE", "x");
    PutFile("C:\\KEEP\\FILE", "x");
    // LINK leads out of the tree; the file in KEEP shows later whether clearing followed it.
    std::filesystem::create_directory_symlink(driveC.path() + "/KEEP", driveC.path() + "/A/LINK");

    Dos_ClearDir("C:\\A\\", false);
    EXPECT_TRUE(Exists("C:\\A\\D\\FILE"));
    Dos_ClearDir("C:\\A\\", true);
    EXPECT_TRUE(DelDir("C:\\A\\"));
    EXPECT_FALSE(Dos_DirExists("C:\\A"));
    EXPECT_TRUE(Exists("C:\\KEEP\\FILE"));

    EXPECT_TRUE(DelDir("C:\\A"));
    EXPECT_TRUE(Dos_Del("C:\\NONE"));
    EXPECT_FALSE(Rename("C:\\NONE", "C:\\OTHER"));
    // Covers the whole test so far: deleting what is missing succeeds silently, and the failed
    // Rename is silent too.
    EXPECT_EQ(LogText(), "");
    // FILE is a plain file, so no level can be made below it.
    EXPECT_FALSE(MakeDir("C:\\KEEP\\FILE\\SUB"));
    EXPECT_THAT(LogText(), HasSubstr("MakeDir: I/O-Error"));
}

TEST_F(DosFilesTest, DirectoriesMoveWithinTheirDriveAlsoByProgram) {
    PutFile("C:\\P\\OLD\\FILE", "x");
    EXPECT_FALSE(MoveDir("C:\\P\\OLD\\", "D:\\NEW\\"));
    EXPECT_THAT(LogText(), HasSubstr("MoveDir, illegal drives: I/O-Error Nr.:17 - File:C:\\P\\OLD Dest: D:\\NEW"));
    EXPECT_TRUE(MoveDir("C:\\P\\OLD\\", "C:\\P\\NEW\\"));

    platform::SetEnv("MB_NOVELL", "ON");
    EXPECT_FALSE(MoveDir("C:\\P\\NEW", "C:\\MOVED"));
    EXPECT_THAT(LogText(), HasSubstr("RENDIR.EXE: I/O-Error"));
    // The script gets the bare name "NEW" and finds it only because MoveDir has changed to C:\P
    // first.
    PutScript("C:\\BIN\\RENDIR.EXE", R"(mv "$1" "$2")");
    EXPECT_TRUE(MoveDir("C:\\P\\NEW", "C:\\MOVED"));
    platform::SetEnv("MB_NOVELL", "");
    EXPECT_TRUE(Exists("C:\\MOVED\\FILE"));
    // The move by program leaves the parent of the source as the current directory.
    EXPECT_EQ(Dos_GetCurDir(), "C:\\P");
    EXPECT_TRUE(ChDir("@C:\\FILE.TXT"));
    EXPECT_EQ(Dos_GetCurDir(), "C:\\");
}

TEST_F(DosFilesTest, TimesAndSpaceAreKnownForWhatExists) {
    PutFile("C:\\A", "");
    EXPECT_TRUE(Dos_SetFileTime("C:\\A", 788292300));
    EXPECT_EQ(Dos_GetFileTime("C:\\A"), 788292300);
    EXPECT_EQ(Dos_GetFileTime("C:\\NONE"), std::nullopt);
    EXPECT_GT(Dos_DiskSize("c"), 0);
    EXPECT_EQ(Dos_DiskFree("Q:\\"), -1);
}

TEST_F(DosFilesTest, TheScreenScrollsInsideAnAreaAndIsDumped) {
    Scr_WriteAt("abcdef", 2, 1, 0x1F);
    // Moves columns 2 to 5 of row 2 to the right: "abcdef" becomes "a bcdf", and the "e" drops out
    // of the area.
    Dos_ScrollColumns({2, 2, 5, 2}, 1, 0x4E, ColumnScroll::Right);
    // Lifts row 2 to row 1, so the checks below find the text and the new blank's attribute there.
    Dos_ScrollRows({1, 1, 80, 2}, 1, 0x07, RowScroll::Up);
    EXPECT_EQ(Dos_ScreenAttrAt(2, 1), 0x4E);
    EXPECT_EQ(Dos_ScreenAttrAt(81, 1), 0);
    Dos_DumpScreen("C:\\DUMP");
    // 25 rows of 80 characters, each with a line end of two.
    EXPECT_EQ(GetFile("C:\\DUMP").size(), 25U * 82);
    EXPECT_THAT(GetFile("C:\\DUMP"), testing::StartsWith("a bcdf "));
}

}  // namespace
}  // namespace vlm
