/*
 * Tests copies, appends and moves between C: and a second drive D: on a temporary directory. The
 * common source is longer than one chunk, so that the seam between chunks is covered. Full disks
 * are provoked with InjectFault, and rivalry between ports with several real processes.
 */
#include "foundation/io/file_copy.h"

#include "foundation/foundation_fixture.h"
#include "foundation/io/dos_files.h"
#include "foundation/util/crc32.h"

namespace vlm {
namespace {

using platform::Fault;
using platform::InjectFault;

class FileCopyTest : public FoundationTest {
protected:
    FileCopyTest() {
        platform::MapDrive('D', driveD.path());
        PutFile(kSource, content);
    }
    // The body runs before the members are destroyed, so the mapping changes while the directory
    // of driveD still exists.
    ~FileCopyTest() override { platform::MapDrive('D', ""); }

    static constexpr std::string_view kSource = "C:\\A\\X.TXT";
    // 70003 bytes, more than one chunk of 65520; the different ending shows that the last bytes
    // arrived too.
    const std::string content = std::string(70000, 'a') + "end";
    platform::TempDirectory driveD;
};

TEST_F(FileCopyTest, ACopyReplacesTheTargetButNeverHarmsWhatItCannotCopy) {
    for (const auto copy : {Dos_CopyFile, Dos_Copy}) {
        // Longer than the source, so a target that was not cut would show by its size.
        PutFile("C:\\T", std::string(80000, 't'));
        EXPECT_FALSE(copy("C:\\NONE", "C:\\T"));
        EXPECT_EQ(GetFile("C:\\T").size(), 80000U);
        // The source itself in another spelling, which a comparison of the names would miss.
        EXPECT_FALSE(copy(kSource, "c:\\a\\..\\a\\x.txt"));
        EXPECT_TRUE(copy(kSource, "C:\\T"));
        EXPECT_EQ(GetFile("C:\\T"), content);
    }
}

TEST_F(FileCopyTest, ARangeIsCopiedIntoTheTargetUpToTheEndOfTheSource) {
    PutFile("C:\\T", "0123456789");
    // From 69999 on the source holds just "aend", so 4 bytes are copied instead of 50 and the
    // target becomes "0aend56789". The next copy puts "aa" at 7.
    EXPECT_TRUE(Dos_CopyDirect(kSource, "C:\\T", {.sourcePosition = 69999, .length = 50, .targetPosition = 1}));
    EXPECT_TRUE(Dos_CopyDirect(kSource, "C:\\T", {.length = 2, .targetPosition = 7, .lockSource = true}));
    EXPECT_EQ(GetFile("C:\\T"), "0aend56aa9");
}

TEST_F(FileCopyTest, AMoveRenamesWithinADriveAndCopiesAcrossDrives) {
    EXPECT_TRUE(Dos_MoveFile(kSource, "x.txt"));
    EXPECT_TRUE(Dos_MoveFile(kSource, "Y.TXT"));
    PutFile("C:\\TAKEN", "old");
    EXPECT_FALSE(Dos_MoveFile("C:\\A\\Y.TXT", "C:\\TAKEN"));
    // A mask is not a file name, so the copy between drives finds no source.
    EXPECT_FALSE(Dos_MoveFile("C:\\A\\*.TXT", "D:\\ALL"));
    EXPECT_TRUE(Dos_MoveFile("C:\\A\\Y.TXT", "D:\\"));
    EXPECT_EQ(GetFile("D:\\Y.TXT"), content);
    EXPECT_FALSE(Dos_FileExists("C:\\A\\*.*"));
}

TEST_F(FileCopyTest, AFullDiskLosesNothingAndLeavesNoHalfCopy) {
    PutFile("C:\\QUEUE", "old");
    const std::vector<std::function<bool()>> operations = {
        [] { return Dos_MoveFile(kSource, "D:\\"); },
        [] { return Dos_Copy(kSource, "D:\\"); },
        [] { return Dos_AppendFile(kSource, "C:\\QUEUE"); },
    };
    for (const auto& operation : operations) {
        InjectFault(Fault::DiskFull, 2);
        EXPECT_FALSE(operation());
        EXPECT_EQ(GetFile(kSource), content);
        EXPECT_EQ(GetFile("C:\\QUEUE"), "old");
        EXPECT_FALSE(Exists("D:\\X.TXT"));
    }
    // No new fault is set: the one from the last round must still be in force.
    EXPECT_FALSE(Dos_WriteWholeFile("C:\\QUEUE", "new"));
    EXPECT_EQ(GetFile("C:\\QUEUE"), "old");
}

TEST_F(FileCopyTest, CopyingSeveralFilesFailsIfAnyOfThemDoes) {
    PutFile("C:\\A\\Z.TXT", "z");
    // A directory in the place of the first target makes that copy fail, while Z.TXT must still
    // arrive.
    PutDirectory("D:\\X.TXT");
    EXPECT_FALSE(Dos_CopyFiles("C:\\A\\*.TXT", "D:\\IGNORED"));
    EXPECT_EQ(GetFile("D:\\Z.TXT"), "z");
    EXPECT_FALSE(Dos_CopyFiles("C:\\A\\*.ZIP", "D:\\"));
    EXPECT_TRUE(Dos_CopyFiles("C:\\A\\Z*.*", "D:\\"));
}

TEST_F(FileCopyTest, TheCrcCoversAllChunks) {
    EXPECT_EQ(FileCrc32(kSource), Str_Crc32(content));
    EXPECT_EQ(FileCrc32("C:\\NONE"), 0U);
}

TEST_F(FileCopyTest, PortsAppendToOneNewFileWithNothingLostOrTorn) {
    constexpr int kRounds = 25;
    // More than a chunk, so one append takes several writes, which would mix with those of other
    // ports without the lock.
    constexpr std::size_t kSize = 70000;
    ASSERT_TRUE(RunInProcesses(4, [](int port) {
        const std::string own = "C:\\PART." + std::to_string(port);
        bool done = Dos_WriteWholeFile(own, std::string(kSize, static_cast<char>('0' + port)));
        for (int round = 0; round < kRounds; ++round) done = done && Dos_AppendFile(own, "C:\\QUEUE");
        return done;
    }));
    const std::string queue = GetFile("C:\\QUEUE");
    ASSERT_EQ(queue.size(), kSize * 4 * kRounds);
    for (std::size_t start = 0; start < queue.size(); start += kSize) {
        // Each block must consist of a single port's digit. Behind the last block the search gives
        // npos, the largest value, which passes as well.
        EXPECT_GE(queue.find_first_not_of(queue[start], start), start + kSize);
    }
}

TEST_F(FileCopyTest, LinesAndWholeFilesAreAppendedSideBySide) {
    constexpr int kRounds = 3000;
    PutFile("C:\\ONE", "x");
    ASSERT_TRUE(RunInProcesses(4, [](int port) {
        SharedFile log = Dos_ResetNew("C:\\LOG");
        bool done = true;
        for (int round = 0; done && round < kRounds; ++round) {
            // Even ports append a whole file and odd ones a line through a file kept open. Each
            // append adds one byte, so 4 times 3000 must give 12000.
            done = port % 2 == 0 ? Dos_AppendFile("C:\\ONE", "C:\\LOG") : Dos_Append(log, std::string_view("y"));
        }
        return done;
    }));
    EXPECT_EQ(GetFile("C:\\LOG").size(), 4U * kRounds);
}

TEST_F(FileCopyTest, AnAppendFollowsTheNameWhenTheLocksHolderMovesTheFileAway) {
    // Holds the lock on the queue until it is served during the append's wait, then renames the
    // file and closes it. The append is left with a lock on the file now called TAKEN and must
    // open QUEUE again.
    struct Mover : platform::EventSource {
        bool Serve() override {
            if (queue && Rename("C:\\QUEUE", "C:\\TAKEN")) Dos_Close(queue);
            return false;
        }
        platform::Millis PrepareWait(std::vector<platform::Watch>&) override { return platform::Millis::max(); }
        SharedFile queue = Dos_Rewrite("C:\\QUEUE");
    } mover;
    ASSERT_TRUE(Dos_LockFile(mover.queue));
    EXPECT_TRUE(Dos_AppendFile(kSource, "C:\\QUEUE"));
    EXPECT_EQ(GetFile("C:\\QUEUE").size(), content.size());
    EXPECT_EQ(GetFile("C:\\TAKEN").size(), 0U);
}

}  // namespace
}  // namespace vlm
