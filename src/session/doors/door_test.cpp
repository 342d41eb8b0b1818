/*
 * Tests doors from the caller's side and the drop files line by line. The first test sends keys to
 * the port, then looks at the text sent back and at a file that the door's script leaves behind.
 * The second calls the writers directly and compares chosen lines of their output. Both stop the
 * session's time so that the remaining time has a fixed value.
 */
#include "session/doors/door.h"

#include <map>

#include "foundation/util/strings.h"
#include "session/doors/drop_files.h"
#include "session/session_fixture.h"

namespace vlm {
namespace {

using testing::HasSubstr;

class DoorTest : public SessionTest {
protected:
    void PutDoor(DoorRec door) {
        // The script writes each argument in its own brackets, which shows where one ends and the
        // next begins.
        PutScript("C:\\BOX\\GAME.BAT", "printf '[%s]' \"$@\" > " + driveC.path() + "/SEEN");
        // Mixed case on purpose, to show that macros are found in lower case too.
        door.remoteCommand = "c:\\box\\game.bat %usr %NLEV %TIME %USR";
        ASSERT_TRUE(DbFile_Write(board, door));
    }
};

TEST_F(DoorTest, RunsOnlyForThoseWhoMayAndKnowThePassword) {
    // Each door fails at one check: not enabled, level, password.
    const std::pair<DoorRec, const char*> refusals[] = {
        {{.level = 10, .enabled = false}, "There is no door 1"},
        {{.level = 9, .enabled = true}, "You may not"},
        {{.password = "open", .level = 10, .enabled = true}, "not the door's password"},
    };
    for (const auto& [door, refusal] : refusals) {
        PutDoor(door);
        // Only the door with a password asks for one, so only there a wrong answer goes before the
        // blank.
        port->Receive(door.password.empty() ? " " : "shut\r ");
        EXPECT_FALSE(Door_Start(*session, 1, 5));
        EXPECT_THAT(port->TakeSent(), HasSubstr(refusal));
    }
    // Must stand before the permitted run below, which creates the file.
    EXPECT_FALSE(Exists("C:\\SEEN"));

    PutDoor({.password = "open", .level = 10, .dropFile = DropFileKind::DoorSys, .enabled = true});
    session->user().name = "A %LEV";
    session->StopTime();
    // Door_Start gets 0, so the first answer is the door's number and the second its password, in
    // another case than the stored one.
    port->Receive("1\rOpen\r");
    EXPECT_TRUE(Door_Start(*session, 0, 5));
    // The name stays one argument despite its blank, and the %LEV within it is not filled. The
    // 5940 seconds are 99 minutes. The second %USR stays as it is, since one place is filled for
    // each macro.
    EXPECT_EQ(GetFile("C:\\SEEN"), "[A %LEV][89][5940][%USR]");
    EXPECT_TRUE(Exists(TempFile("DOOR.SYS")) && Exists(TempFile("DORINFO1.DEF")));
}

TEST_F(DoorTest, DropFilesHaveTheirValuesOnTheRightLines) {
    struct Format {
        void (*write)(Session&, std::string_view);
        const char* name;
        // The number of lines in the whole file; the keys of the map below count lines from 1.
        std::size_t length;
        std::map<int, std::string> lines;
    };
    const Format formats[] = {
        {Door_WriteDorinfo,
         "DORINFO1.DEF",
         13,
         {{4, "COM2"}, {5, "38400 BAUD,N,8,1"}, {7, "Anna"}, {8, "Maria Berg"}, {11, "89"}, {12, "99"}}},
        {Door_WriteVlminfo, "VLMINFO1.DEF", 29, {{13, "Kiel  x"}, {19, "03.07.1970"}, {23, "10"}, {29, "0"}}},
        {Door_WriteDoorSys,
         "DOOR.SYS",
         52,
         {{10, "Anna Maria Berg"}, {17, "12/24/94"}, {19, "99"}, {32, "07/03/70"}, {48, "2"}}},
        {Door_WriteCallinfo, "CALLINFO.BBS", 30, {{11, "18:05"}, {23, "25"}, {28, "REMOTE"}, {30, "07.03.70"}}},
        {Door_WritePcboard, "PCBOARD.SYS", 32, {{10, "14400"}, {12, "Anna"}, {26, "99"}, {32, "2"}}},
        {Door_WriteGtuser, "GTUSER.BBS", 9, {{2, "Anna"}, {3, "Berg"}, {9, "18:05"}}},
    };
    board.globData.splitRealName = true;
    session->user().birthDate = "03.07.1970";
    // The line break must come out as two blanks, or all lines after the city would move down.
    session->user().city = "Kiel\r\nx";
    // Appears as 2 in DOOR.SYS and PCBOARD.SYS, that is in units of 1024 bytes.
    session->user().bytesUploaded = 2048;
    session->StopTime();
    for (const Format& format : formats) {
        format.write(*session, board.portData.tempDir);
        const std::vector<std::string> lines = Str_Split(GetFile(TempFile(format.name)), '\n');
        // The file ends with a line feed, so the split gives one empty piece more than there are
        // lines.
        ASSERT_EQ(lines.size() - 1, format.length) << format.name;
        // Splitting at the line feed leaves the carriage return on each line.
        for (const auto& [number, text] : format.lines) EXPECT_EQ(lines[number - 1], text + "\r") << format.name;
    }
    // Reads back the VLMINFO1.DEF that the loop has written, so it must come after it.
    EXPECT_THAT(Door_ReadVlminfo(board).value(), testing::FieldsAre("ANNA", 2, 38400, 14400, 99, false));
}

}  // namespace
}  // namespace vlm
