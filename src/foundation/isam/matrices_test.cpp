/*
 * Tests both matrices through their public calls and, where the format matters, by comparing the
 * bytes of their files. The fixture creates two empty matrices and opens the user matrix; the
 * forwarding matrix is opened by the test that needs it. Several tests use a second object or
 * other processes on the same files, so that a state kept only in memory would show up.
 */
#include "foundation/isam/matrices.h"

#include "foundation/foundation_fixture.h"

namespace vlm {
namespace {

using testing::HasSubstr;

class MatricesTest : public FoundationTest {
protected:
    MatricesTest() {
        EXPECT_TRUE(XyDb_CreateEmpty("C:\\BOX\\USERNEWS") && XyDb_CreateEmpty("C:\\BOX\\FORWARD"));
        news = UserNews_Open(board);
    }

    // Works only on an empty matrix, since the numbers must count up from 1. User names have to
    // differ, but areas may all be called the same.
    void Fill(int users, int areas) const {
        for (int user = 1; user <= users; ++user) ASSERT_EQ(news->NewUser("U" + std::to_string(user)), user);
        for (int area = 1; area <= areas; ++area) ASSERT_EQ(news->NewArea("/A"), area);
    }

    std::unique_ptr<UserNewsDb> news;
};

TEST_F(MatricesTest, ForwardingIsStoredInItsFileFormat) {
    const auto forward = Forward_Open(board);
    const auto other = Forward_Open(board);
    ASSERT_EQ(forward->NewSystem("Alpha", true), 1);
    ASSERT_EQ(forward->NewSystem("BETASYSTEM", false), 2);
    // Names are compared without regard to case, so this one is taken.
    EXPECT_EQ(forward->NewSystem("ALPHA", false), 0);
    ASSERT_EQ(forward->NewArea("/A"), 1);
    ASSERT_EQ(forward->NewArea("/A"), 2);
    // The stored name was cut to eight characters, "BETASYST". The second call finds the bit
    // already set through the other object and so gives false.
    EXPECT_TRUE(other->SetOn(2, "betasyst", true));
    EXPECT_FALSE(forward->SetOn(2, "BETASYST", true));
    EXPECT_TRUE(forward->ChangeSystem("BETASYST", "GAMMA", true));
    EXPECT_TRUE(other->IfOn(2, "GAMMA"));
    EXPECT_EQ(other->GetSystemName(2), "GAMMA");
    EXPECT_TRUE(other->DeleteSystem("alpha"));

    // After 16 bytes of header come two rows of 8 bytes. Row 2 starts at 16 + 8 = 24, and column 2
    // is the second bit, value 2.
    std::string data(32, '\0');
    data[0] = data[4] = data[24] = 2;
    data[12] = 1;
    EXPECT_EQ(GetFile("C:\\BOX\\FORWARD.DAT"), data);
    // A record is a length byte, eight characters and the flag, 10 bytes in all. The two records
    // take 20 bytes, and 20 + 620 = 640 is room for 64.
    EXPECT_EQ(GetFile("C:\\BOX\\FORWARD.Y"), std::string("\10\\0000000\0\5GAMMA\0\0\0\1", 20) + std::string(620, '\0'));
    EXPECT_EQ(GetFile("C:\\BOX\\FORWARD.X").size(), 64U * 65);
    EXPECT_EQ(LogText(), "");

    EXPECT_FALSE(forward->IfOn(1, "UNKNOWN"));
    EXPECT_FALSE(forward->B_ReadXBitMask(3));
    EXPECT_THAT(ErrorLogText(), HasSubstr("VLM_BEST: B_IfOn: X or Y points zero"));
}

TEST_F(MatricesTest, DeletedRecordsLoseTheirBitsAndAreReusedLastFirst) {
    Fill(9, 2);
    for (const auto& [x, y] : {std::pair{4, 1}, {5, 1}, {5, 2}}) ASSERT_TRUE(news->B_Set(x, y, true));
    // Deleting user 4 a second time succeeds but must not move it in the free list: 9 is still
    // handed out first, then 4, then the new number 10.
    ASSERT_TRUE(news->DeleteUser(4) && news->DeleteUser(9) && news->DeleteUser(4) && news->DeleteArea(2));
    EXPECT_EQ(news->NewUser("u5"), 0);
    EXPECT_EQ(news->NewUser("A"), 9);
    EXPECT_EQ(news->NewUser("B"), 4);
    EXPECT_EQ(news->NewUser("C"), 10);
    EXPECT_EQ(news->NewArea("/B"), 2);
    EXPECT_FALSE(news->B_IfOn(4, 1));
    ASSERT_TRUE(news->B_ReadXBitMask(5));
    EXPECT_TRUE(news->B_IfOnXBitMask(1));
    // Area 2 exists again, but the bit that user 5 had there went with the old one.
    EXPECT_FALSE(news->B_IfOnXBitMask(2));
    EXPECT_EQ(LogText(), "");
}

TEST_F(MatricesTest, ADamagedFreeListNeverHandsOutARecordInUse) {
    Fill(3, 0);
    int next = 4;
    // The link is made to name a deleted record, one in use and one beyond the end. Each time the
    // new user must be appended, as 4, 5 and 6.
    for (const char* damage : {"\\00000001", "\\00000003", "\\00000099"}) {
        // User 1 is deleted before user 2 takes the same name, because user names are unique.
        for (const int user : {1, 2}) ASSERT_TRUE(news->ChangeUser(user, "X") && news->DeleteUser(user));
        ASSERT_TRUE(news->ChangeUser(2, damage));
        EXPECT_EQ(news->NewUser("N" + std::to_string(next)), next) << damage;
        ++next;
    }
    EXPECT_THAT(ErrorLogText(), HasSubstr("B_New: corrupt free-list, repairing"));
    EXPECT_THAT(ErrorLogText(), HasSubstr("B_New: next coord points out of data"));

    PutFile("C:\\BOX\\USERNEWS.DAT", std::string(16, '\x7F'));
    EXPECT_EQ(UserNews_Open(board), nullptr);
}

TEST_F(MatricesTest, AFailedWideningLeavesTheMatrixAsItWas) {
    Fill(3, 64);
    ASSERT_TRUE(news->B_Set(3, 64, true));
    const std::string before = GetFile("C:\\BOX\\USERNEWS.DAT");
    // Lets the first write fail, then the second and so on, until NewArea needs fewer writes than
    // `write` and the fault no longer strikes.
    for (int write = 1;; ++write) {
        platform::InjectFault(platform::Fault::FailOnce, write);
        const int area = news->NewArea("/NEW");
        if (!platform::FaultStruck()) break;
        ASSERT_EQ(area, 0) << write;
        ASSERT_EQ(GetFile("C:\\BOX\\USERNEWS.DAT"), before);
        ASSERT_TRUE(news->B_IfOn(3, 64));
    }
    // The 65th column does not fit in 8 bytes, so each of the three rows has grown to 16.
    EXPECT_EQ(GetFile("C:\\BOX\\USERNEWS.DAT").size(), 16U + 3 * 16);
}

// Widening moves the rows: row 2 starts at byte 24 before and at 32 after. The object opened
// earlier must notice this, or it would read and set the wrong bits.
TEST_F(MatricesTest, AnOpenMatrixSeesTheColumnThatAnotherProcessAdds) {
    Fill(3, 64);
    ASSERT_TRUE(news->B_Set(2, 64, true));
    ASSERT_TRUE(RunInProcesses(1, [&](int) {
        const auto other = UserNews_Open(board);
        return other->NewArea("/NEW") == 65 && other->B_IfOn(2, 64) && !other->B_IfOn(2, 65) &&
               other->B_Set(3, 1, true) && other->B_Set(3, 65, true);
    }));
    EXPECT_TRUE(news->B_IfOn(3, 1));
    EXPECT_TRUE(news->B_IfOn(3, 65) && news->B_IfOn(2, 64));
    EXPECT_FALSE(news->B_IfOn(1, 65));
}

// The processes set bits in the same row, where neighbours share a byte, while 4 * 70 = 280 new
// areas outgrow the first 64 columns. A lost update would show as a missing bit for user 2, a
// misplaced one possibly as a bit for user 1.
TEST_F(MatricesTest, ProcessesSetNeighbouringBitsWhileTheRowsGrow) {
    constexpr int kAreasEach = 70;
    Fill(2, 0);
    ASSERT_TRUE(RunInProcesses(4, [&](int) {
        const auto own = UserNews_Open(board);
        own->SetUser(2);
        for (int round = 0; round < kAreasEach; ++round) {
            const int area = own->NewArea("/A");
            if (!own->SetOn(area, true) || !own->IfOn(area)) return false;
        }
        return true;
    }));
    for (int area = 1; area <= 4 * kAreasEach; ++area) ASSERT_TRUE(news->B_IfOn(2, area) && !news->B_IfOn(1, area));
    EXPECT_EQ(LogText(), "");
}

}  // namespace
}  // namespace vlm
