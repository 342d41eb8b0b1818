/*
 * Runs the look-up against small databases that the tests lay out byte by byte. The fixture makes
 * an empty DOM database, Add appends entries and sets their links by hand, and Open passes the
 * current layout to InitHash, so a change to the layout counts from the next Open. Further ports
 * are played by a second board that asks for the same semaphore.
 */
#include "foundation/isam/hash_db.h"

#include "foundation/foundation_fixture.h"
#include "foundation/util/crc32.h"

namespace vlm {
namespace {

using testing::HasSubstr;

class DomainTable : public HashDb {
    using HashDb::HashDb;
    bool EntryDeleted(const HashEntry& entry) const override { return entry.state > 0; }
};

class HashDbTest : public FoundationTest {
protected:
    HashDbTest() { EXPECT_TRUE(Hash_CreateEmpty("C:\\", "DOM", layout)); }

    bool Open() { return db.InitHash("C:\\", "DOM", layout) && db.OpenFiles(); }
    bool OthersCanRebuild() const {
        const Board other = OnPort(2);
        return static_cast<bool>(SemaphoreGuard(other, "H-DOM", SemaphoreMode::Exclusive));
    }

    // Adds an entry with the CRC of "KEY" to a part, and starts that key's chain at entry 0.
    static void Add(int part, const std::string& key, const std::string& data, int next, int state = 0) {
        const std::string stem = "C:\\DOM" + std::to_string(part);
        const std::string stored = GetFile(stem + ".DAT");
        // Each entry carries the CRC of "KEY" whatever its own text, which turns "OTHER" into a
        // collision. The key's position is the length of the data file before this call.
        const HashEntry entry{Str_Crc32("KEY"),
                              state,
                              static_cast<std::uint16_t>(key.size()),
                              static_cast<std::int32_t>(stored.size()),
                              static_cast<std::uint16_t>(data.size()),
                              next};
        PutFile(stem + ".DAT", stored + key + data);
        PutFile(stem + ".IDX", GetFile(stem + ".IDX").append(BytesOf(entry).data(), sizeof entry));
        ASSERT_TRUE(Share_WriteFileBlock("C:\\DOM.HAS", BytesOf(Le32(0)), 4 * Hash_Bucket(Str_Crc32("KEY"), 2)));
    }

    HashLayout layout{.bufferSize = 256, .hashSize = 2, .parts = 2};
    DomainTable db{board};
};

TEST(HashBucket, IsTheMagnitudeOfTheCrcScaledToTheTable) {
    // With 2 * 1024 buckets, each covers 0x100000 magnitudes. 0xFFE00000 is -0x200000 as a signed
    // number, hence bucket 2. The magnitude of 0x80000000 would scale to 2048, one past the end,
    // and lands in 2047.
    EXPECT_EQ(Hash_Bucket(0x00100000, 2), 1);
    EXPECT_EQ(Hash_Bucket(0xFFE00000, 2), 2);
    EXPECT_EQ(Hash_Bucket(0x80000000, 2), 2047);
}

TEST_F(HashDbTest, AChainIsFollowedPastDeletedAndOtherKeysIntoTheLastPart) {
    // The chain runs from entry 0 of part 1 to entry 0 and then entry 1 of part 2, the last part.
    // The lower-case "key" there still matches.
    Add(1, "KEY", "deleted", 0, 1);
    Add(2, "OTHER", "collision", 1);
    Add(2, "key", std::string(300, 'd'), -1);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(OthersCanRebuild());
    const HashRecord record = db.GetRecID("KEY").value();
    EXPECT_EQ(record.data, std::string(256, 'd'));
    EXPECT_EQ(record.storedLength, 300U);
    EXPECT_FALSE(db.GetRecID("ABSENT"));

    layout.noVerify = true;
    ASSERT_TRUE(Open());
    // Without the comparison of keys, the first entry not deleted wins, though its key is "OTHER".
    EXPECT_EQ(db.GetRecID("KEY").value().data, "collision");
    db.CloseFiles();
    EXPECT_TRUE(OthersCanRebuild());
    EXPECT_EQ(LogText(), "");
}

TEST_F(HashDbTest, DamagedChainsAndDataFindNothing) {
    Add(1, "KEY", "data", 0);
    Add(2, "OTHER", "", 0);
    ASSERT_TRUE(Open());
    // The key is whole, but only two of the four data bytes are left.
    PutFile("C:\\DOM1.DAT", "KEYda");
    EXPECT_FALSE(db.GetRecID("KEY"));
    // Now the key differs, so the search goes on to part 2, whose entry 0 names itself as the
    // next.
    PutFile("C:\\DOM1.DAT", "NOTdata");
    EXPECT_FALSE(db.GetRecID("KEY"));
    EXPECT_THAT(ErrorLogText(), HasSubstr("GetRecID: Crosslinked hashentry"));
}

TEST_F(HashDbTest, OpeningNeedsTheRightSizeAndOneWholePart) {
    layout.parts = 3;
    EXPECT_TRUE(Open());
    EXPECT_THAT(ErrorLogText(), HasSubstr("OpenFiles: Error open hash-index nr.:3 DOM"));
    // 2 * 1024 heads of 4 bytes make 8192, so this file is one head too long.
    PutFile("C:\\DOM.HAS", std::string(8196, '\xFF'));
    EXPECT_FALSE(Open());
    EXPECT_THAT(ErrorLogText(), HasSubstr("OpenFiles: Hashsize not correct DOM"));
    EXPECT_TRUE(OthersCanRebuild());
    layout.hashSize = 0;
    EXPECT_FALSE(Open());
}

}  // namespace
}  // namespace vlm
