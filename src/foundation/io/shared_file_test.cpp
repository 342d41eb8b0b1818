/*
 * Exercises shared files, record modes and text files on real files, often through two handles
 * that stand for two ports. Waiting shows on the test clock, which tells an operation that was
 * tried again from one that failed at once. The last test uses separate processes, because it is
 * about reads that run while another port is writing.
 */
#include "foundation/io/shared_file.h"

#include "foundation/foundation_fixture.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/record_transfer.h"
#include "foundation/io/text_file.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;
using namespace std::string_view_literals;
using testing::HasSubstr;

using SharedFileTest = FoundationTest;
constexpr std::string_view kName = "C:\\A.DAT";

TEST_F(SharedFileTest, OnlyRealFailuresAreLogged) {
    PutFile(kName, std::string(70000, 'x'));
    SharedFile file = Dos_Reset(kName);
    std::string buffer(4, ' ');
    EXPECT_TRUE(Share_ReadBlock(file, {}, 99999));
    EXPECT_FALSE(Share_WriteBlock(file, {}, 0));
    EXPECT_FALSE(Dos_Seek(file, -1));
    EXPECT_EQ(LogText(), "");

    // Bytes 69998 to 70001 are wanted and the file ends after 69999, so the read comes up short
    // and is logged as error 100.
    EXPECT_FALSE(Share_ReadBlock(file, buffer, 69998));
    // The %S has to reach the log unchanged and not be taken for a placeholder.
    EXPECT_FALSE(Dos_Reset("C:\\NONE%S.DAT"));
    EXPECT_EQ(LogText(),
              "24.12.1994 18:05 01 VLM_IO: Share_ReadBlock: I/O-Error Nr.:100 - File:C:\\A.DAT [DOS]\r\n"
              "24.12.1994 18:05 01 VLM_IO: Dos_Reset: I/O-Error Nr.:2 - File:C:\\NONE%S.DAT [DOS]\r\n");
    EXPECT_EQ(clock.Monotonic(), 0ms) << "only a refusal is tried again";

    // One byte above kMaxBlockSize: the block call refuses it, while Share_ReadBytes has no such
    // limit.
    buffer.resize(65536);
    EXPECT_FALSE(Share_ReadBlock(file, buffer, 0));
    EXPECT_TRUE(Share_ReadBytes(file, buffer, 0));
}

TEST_F(SharedFileTest, ALockHoldsAnEmptyFileAndWhatIsAppendedUntilItIsReleased) {
    SharedFile holder = Dos_Rewrite(kName);
    SharedFile other = Dos_Reset(kName);
    ASSERT_TRUE(Dos_LockFile(holder));
    EXPECT_FALSE(Dos_LockFile(other));
    // The pauses add up to 6011 ms, because the last one starts before the six seconds are over.
    EXPECT_THAT(clock.Monotonic(), testing::AllOf(testing::Ge(6000ms), testing::Lt(6200ms)));
    EXPECT_THAT(LogText(), HasSubstr("Dos_LockFile: I/O-Error"));

    // The handle holds a lock already, so this write takes none and, just as important, releases
    // none at its end.
    ASSERT_TRUE(Share_WriteBlock(holder, "abcd"sv, 0, WriteLock::WholeFile));
    ASSERT_TRUE(Share_WriteBlock(holder, "ef"sv, kCurrentPosition));
    std::string buffer(2, ' ');
    // These bytes were appended after the lock was taken, and are covered all the same.
    EXPECT_FALSE(Share_ReadBlock(other, buffer, 4));
    Dos_UnlockFile(holder);
    EXPECT_TRUE(Share_ReadBlock(other, buffer, 4));
    EXPECT_EQ(buffer, "ef");
}

TEST_F(SharedFileTest, RecordModesLockAndCloseAsTheySay) {
    struct Case {
        RecMode mode;
        bool staysOpen, recordLocked, fileLocked;
    };
    for (const Case& c : {Case{RecMode::Open, true, false, false}, Case{RecMode::OpenLockRecord, true, true, false},
                          Case{RecMode::OpenLockFile, true, true, true}, Case{RecMode::OpenClose, false, false, false},
                          Case{RecMode::OpenLockRecordClose, false, false, false},
                          Case{RecMode::OpenLockFileClose, false, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Fresh contents for each mode, so that an XY from the round before cannot pass for this
        // one.
        PutFile(kName, "aabbcc");
        SharedFile file;
        ASSERT_TRUE(Dos_WriteRecMode(file, kName, "XY"sv, 1, c.mode));
        EXPECT_EQ(static_cast<bool>(file), c.staysOpen);
        SharedFile other = Dos_Reset(kName);
        // Record 1 is the one written and record 2 its neighbour: a record lock stops the first
        // attempt alone, a file lock both.
        EXPECT_EQ(Dos_LockRecord(other, 1, 2), !c.recordLocked);
        EXPECT_EQ(Dos_LockRecord(other, 2, 2), !c.fileLocked);
        Dos_Close(other);
        EXPECT_FALSE(Dos_WriteRecMode(file, kName, "??"sv, 1, RecMode::AbandonFile));
        EXPECT_EQ(GetFile(kName), "aaXYcc");
    }

    SharedFile file;
    std::string record(2, ' ');
    // Record 3 starts at byte 6, the end of the file. The failed read closes the file, although
    // this mode keeps it open after a success.
    EXPECT_FALSE(Dos_ReadRecMode(file, kName, record, 3, RecMode::OpenLockFile));
    EXPECT_FALSE(file);
    EXPECT_FALSE(Dos_ReadRecMode(file, "C:\\NONE", record, 0, RecMode::Open));
    EXPECT_FALSE(Exists("C:\\NONE"));
}

TEST_F(SharedFileTest, TextLinesEndInEitherWayAndMaySpanBuffers) {
    // The carriage return is byte 16383 and the line feed byte 16384, so the pair straddles a 16
    // KiB boundary.
    const std::string wide(16383, 'w');
    PutFile(kName, wide + "\r\nunix\n\r\nlast\x1Ajunk");
    TextReader file = OpenTextFile(kName);
    EXPECT_EQ(TextFile_Pos(file), 0);
    for (const std::string& line : {wide, std::string("unix"), std::string(), std::string("last")}) {
        EXPECT_EQ(file.ReadLine(), line);
        if (line == "unix") {
            // 16383 + 2 for the first line and 5 for the second: the position counts the bytes of
            // the lines handed out, not what was read ahead.
            EXPECT_EQ(TextFile_Pos(file), 16390);
        }
    }
    EXPECT_EQ(file.ReadLine(), std::nullopt);
}

TEST_F(SharedFileTest, ConfigurationLinesAreFoundBySection) {
    PutFile(kName, "head\r\n@Section\r\n; note\r\n\r\n# note\r\nKey:   value\r\n@LAST\r\n");
    TextReader file = OpenTextFile(kName);
    ASSERT_TRUE(SeekTextLine(file, "@SECTION"));
    // Comments and blank lines are skipped, and the run of spaces shrinks to one.
    EXPECT_EQ(ReadTextLine(file), "Key: value");
    EXPECT_FALSE(SeekTextLine(file, "@LAST"));
    EXPECT_EQ(ReadTextLine(file), std::nullopt);
}

TEST_F(SharedFileTest, ATextWriterAppendsAndReportsAFullDisk) {
    // The temporary writer is destroyed at the end of the statement, so its line is in the file
    // before the next writer opens it.
    WriteTextFile(kName, TextWriteMode::Append).WriteLine("one");
    TextWriter file = WriteTextFile(kName, TextWriteMode::Append);
    file.WriteLine("two");
    EXPECT_EQ(TextFile_Pos(file), 10);
    // Puts "two" on the disk before the fault is set, so that the fault can hit "three" alone.
    ASSERT_TRUE(file.Flush());
    platform::InjectFault(platform::Fault::DiskFull, 1);
    file.WriteLine("three");
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(TextFile_Pos(file), -1);
    EXPECT_EQ(GetFile(kName), "one\r\ntwo\r\n");
}

TEST_F(SharedFileTest, AReadWithoutALockNeverSeesHalfOfALockedChange) {
    PutFile("C:\\PAIR", "aa");
    EXPECT_TRUE(RunInProcesses(3, [](int port) {
        // Takes the bare handle, so a refused read or lock is neither repeated nor logged and just
        // costs that round.
        platform::File file = std::move(Dos_Reset("C:\\PAIR").handle());
        for (int round = 0; round < 50000; ++round) {
            // Both bytes are equal and differ from those of the round before, so a half-finished
            // change would show as an unequal pair.
            std::string pair(2, static_cast<char>(round));
            if (port > 1) {
                if (file.ReadAt(0, pair) && pair[0] != pair[1]) return false;
            } else if (file.Lock(0, 2) == platform::DosError::None) {
                for (const int place : {0, 1}) static_cast<void>(file.WriteAt(place, {pair.data(), 1}));
                static_cast<void>(file.Unlock(0, 2));
            }
        }
        return true;
    }));
}

}  // namespace
}  // namespace vlm
