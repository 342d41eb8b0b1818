/*
 * Checks how the flat record files are named, how they grow and where reading stops, with the
 * 29-byte UserTimeRec as the sample record.
 */
#include "foundation/records/db_file.h"

#include "foundation/records/databases_fixture.h"
#include "foundation/records/user_table_recs.h"

namespace vlm {
namespace {

using DbFileTest = DatabasesTest;

TEST_F(DbFileTest, OnlyPerPortFilesTakeTheSubNumber) {
    const auto path = [&](DbFileId id, int sub) { return DbFile_Locate(board, id, sub).value().path; };
    EXPECT_EQ(path(DbFileId::PortData, 7), "C:\\BOX\\PORTDATA.07");
    EXPECT_EQ(path(DbFileId::PortData, 123), "C:\\BOX\\PORTDATA.23");
    EXPECT_EQ(path(DbFileId::Mailer, 0), "C:\\BOX\\MAILER.DAT");
    EXPECT_EQ(path(DbFileId::GlobData, 7), "C:\\BOX\\GLOBDATA.DAT");
    EXPECT_EQ(path(DbFileId::AreaTemplate, 7), "C:\\BOX\\AREAS\\AREAS.STD");
    // No entry of the file table has this id, so there is no location and the count is 0.
    EXPECT_FALSE(DbFile_Locate(board, DbFileId{24}));
    EXPECT_EQ(DbFile_RecCount(board, DbFileId{24}), 0);
}

TEST_F(DbFileTest, WritingExtendsTheFileAndReadingStopsAtItsEnd) {
    EXPECT_EQ(DbFile_RecCount(board, DbFileId::UserTime), 0);
    EXPECT_FALSE(DbFile_Read<UserTimeRec>(board));

    ASSERT_TRUE(DbFile_Write(board, UserTimeRec{.minutesPerDay = 33}, 3));
    // Numbers below 1 mean record 1, so this fills the start of the file and leaves record 3
    // alone.
    ASSERT_TRUE(DbFile_Write(board, UserTimeRec{.minutesPerDay = 11}, -5));
    EXPECT_EQ(DbFile_RecCount(board, DbFileId::UserTime), 3);
    EXPECT_EQ(DbFile_Read<UserTimeRec>(board, 0).value().minutesPerDay, 11);
    EXPECT_EQ(DbFile_Read<UserTimeRec>(board, 3).value().minutesPerDay, 33);
    EXPECT_FALSE(DbFile_Read<UserTimeRec>(board, 4));
    // The true position is 2^32 + 13. Cut to 13, it would lie inside the 87-byte file, and the
    // read would wrongly succeed.
    EXPECT_FALSE(DbFile_Read<UserTimeRec>(board, 148102322)) << "its position wraps to 13 in 32 bits";
}

}  // namespace
}  // namespace vlm
