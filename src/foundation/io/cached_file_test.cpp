/*
 * Exercises the cached files with transfers, line reads, locks, failures and two handles on one
 * file. Results are judged by return values and by the bytes that GetFile finds on disk, so a test
 * has to flush, close or unlock before it looks there. Small caches are chosen so that requests
 * run past the window's end.
 */
#include "foundation/io/cached_file.h"

#include <random>

#include "foundation/foundation_fixture.h"

namespace vlm {
namespace {

using namespace std::string_view_literals;

using CachedFileTest = FoundationTest;
constexpr std::string_view kName = "C:\\A.DAT";

TEST_F(CachedFileTest, RandomTransfersAgreeWithAModel) {
    std::mt19937 random(1);
    // The four variants combine centred reading (odd numbers) with scrambling (2 and 3). The fixed
    // seed makes a failing step repeatable.
    for (const int variant : {0, 1, 2, 3}) {
        const bool scrambled = variant >= 2;
        CachedFile file;
        ASSERT_TRUE(file.Open(kName, {.cacheSize = 32, .lockOnWrite = true, .truncate = true}));
        file.C_SetCenterRead(variant % 2 == 1);
        file.C_SetScrambleKey(scrambled, "key");
        std::string model;
        for (int step = 0; step < 3000; ++step) {
            const std::size_t position = random() % (model.size() + 1);
            const auto at = static_cast<std::int64_t>(position);
            // Every fourth step may ask for up to 80 bytes, more than the cache of 32 holds; the
            // others stay at 1 to 8.
            std::string bytes(1 + random() % (step % 4 == 0 ? 80 : 8), ' ');
            if (step % 300 == 299) {
                ASSERT_TRUE(file.C_Truncate(at));
                model.resize(position);
            } else if (random() % 2 == 0) {
                std::ranges::generate(bytes, [&] { return static_cast<char>(random()); });
                ASSERT_TRUE(file.C_Write(bytes, at));
                model.replace(position, bytes.size(), bytes);
            } else {
                bytes.resize(file.C_Read(bytes, at).value_or(0));
                // A short read is accepted, but an empty one is compared with the whole rest of
                // the model, so it passes only at the end of the file.
                ASSERT_EQ(bytes, model.substr(position, bytes.empty() ? std::string::npos : bytes.size())) << step;
            }
            ASSERT_EQ(file.C_FileSize(), std::ssize(model));
        }
        ASSERT_TRUE(file.C_Write("tail"sv, file.C_FileSize()) && file.C_Close());
        std::string stored = GetFile(kName);
        // The key was set as "key", yet "KEY" must restore the text: the case of the key makes no
        // difference.
        if (scrambled) Scrambler("KEY").Apply(stored, 0);
        EXPECT_EQ(stored, model + "tail");
    }
}

TEST_F(CachedFileTest, ScramblingIsPartOfTheFileFormat) {
    std::string bytes = "Hello";
    Scrambler("/private").Apply(bytes, 1000);
    // Fixed bytes catch a changed scrambler that would still undo itself in a round trip.
    EXPECT_EQ(bytes, "\x97\x44\x4E\x18\xE5");
}

TEST_F(CachedFileTest, AFlushWritesNoByteThatAnotherPortHasChanged) {
    PutFile(kName, "........");
    CachedRecFile mine;
    CachedRecFile other;
    // This fills the cache of `mine` with dots before `other` writes. Were `mine` to flush its
    // whole window, the dots would overwrite records 0 and 2.
    ASSERT_TRUE(mine.Open(kName, 2) && other.Open(kName, 2) && mine.C_ReadCache(0));
    ASSERT_TRUE(other.WriteRec("oo"sv, 0) && other.WriteRec("OO"sv, 2) && other.C_Flush());
    ASSERT_TRUE(mine.WriteRec("mm"sv, 1) && mine.WriteRec("MM"sv, 3) && mine.C_Flush());
    EXPECT_EQ(GetFile(kName), "oommOOMM");
    EXPECT_FALSE(mine.WriteRec("xx"sv, -1));
    EXPECT_EQ(mine.RecCount(), 4);
}

TEST_F(CachedFileTest, AFailedFlushKeepsTheData) {
    CachedFile file;
    ASSERT_TRUE(file.Open(kName) && file.C_WriteLn("line"));
    platform::InjectFault(platform::Fault::FailOnce, 1);
    EXPECT_FALSE(file.C_Flush());
    // The fault hits one operation, so closing tries again and writes the line that the flush had
    // to keep.
    EXPECT_TRUE(file.C_Close());
    EXPECT_EQ(GetFile(kName), "line\r\n");
    EXPECT_FALSE(file.C_WriteLn("late"));
    EXPECT_THAT(ErrorLogText(), testing::HasSubstr("VLM_RWCA: C_Write: Cache is not open"));
}

TEST_F(CachedFileTest, LinesAreReadWholeWhereverTheWindowEnds) {
    const std::string wide(300, 'w');
    PutFile(kName, "ab\r\n\r\nc\nd\r\r\n" + wide + "\r\n" + wide + "\r\nlast");
    for (const std::size_t cacheSize : {1U, 2U, 3U, 7U, 4096U}) {
        CachedFile file;
        ASSERT_TRUE(file.Open(kName, {.maxLine = 0, .cacheSize = cacheSize, .readOnly = true}));
        // A lone "\n" or "\r" belongs to the text here, and the small caches split "\r\n" between
        // two windows.
        for (const auto line : {"ab"sv, ""sv, "c\nd\r"sv}) EXPECT_EQ(file.C_ReadLn(), line);
        // C_ReadLn cuts the line to 253 characters and drops the other 47, so the next call starts
        // at the second wide line.
        EXPECT_EQ(file.C_ReadLn(), wide.substr(0, 253));
        EXPECT_EQ(file.C_ReadLnZ(), wide);
        EXPECT_EQ(file.C_ReadLn(), "last");
        EXPECT_EQ(file.C_ReadLn(), std::nullopt);
    }

    CachedFile file;
    ASSERT_TRUE(file.Open(kName, {.acceptBareLf = true}));
    for (const auto line : {"ab"sv, ""sv, "c"sv}) EXPECT_EQ(file.C_ReadLn(), line);
    file.C_SetLineEnd("\r");
    EXPECT_EQ(file.C_ReadLn(), "d");
}

TEST_F(CachedFileTest, WritersExcludeEachOtherAndLeaveTheirDataWhenTheyUnlock) {
    PutFile("C:\\MORE", std::string(5000, 'm'));
    CachedFile first;
    CachedFile second;
    ASSERT_TRUE(first.Open(kName, {.lockOnWrite = true}) && second.Open(kName) && first.C_Lock());
    EXPECT_FALSE(second.C_Lock());
    // A source that does not exist counts as appended.
    ASSERT_TRUE(first.C_AppendFile("C:\\MORE") && first.C_AppendFile("C:\\NONE"));
    EXPECT_FALSE(first.C_CopyFrom(second, 0, 1));
    first.C_Unlock();
    EXPECT_TRUE(second.C_Lock());
    // The second handle sees 5000 bytes, so the data of the first was in the file once it had
    // unlocked.
    EXPECT_EQ(second.C_UpdateSize(), 5000);
}

}  // namespace
}  // namespace vlm
