#include "foundation/records/user_db.h"

#include <gmock/gmock.h>

#include "foundation/io/dos_files.h"
#include "foundation/log/log.h"
#include "foundation/records/caller.h"
#include "foundation/records/databases_fixture.h"

namespace vlm {
namespace {

using UserDbTest = DatabasesTest;

TEST(UserRules, NamesAndPasswords) {
    EXPECT_TRUE(User_CheckName("HARBOR"));
    for (const auto* name : {"harbor", "H", "HAR BOR", "A@B", "A\\B", "A\x9A"})
        EXPECT_FALSE(User_CheckName(name)) << name;
    EXPECT_TRUE(User_CheckRealName("a b"));
    EXPECT_FALSE(User_CheckRealName("Harbor (Admin)"));

    UserRec user;
    EXPECT_TRUE(User_PasswordOk(user, ""));
    EXPECT_FALSE(User_PasswordOk(user, "2MLV")) << "these bytes cancel the start value";
    user.passwordCheck = User_PasswordValue("SECRET");
    EXPECT_TRUE(User_PasswordOk(user, "SECRET"));
    EXPECT_FALSE(User_PasswordOk(user, "secret"));
    EXPECT_FALSE(User_PasswordOk(user, ""));
}

TEST_F(UserDbTest, DirectoryNamesAreSafeAndFree) {
    const auto dirOf = [&](std::string_view name) {
        UserRec user = NewUser(name);
        return User_MakeDirName(board, user) ? user.dir.str().substr(board.portData.userBaseDir.size()) : "none";
    };
    EXPECT_EQ(dirOf("Max M\x81ller"), "M###M###\\");
    EXPECT_EQ(dirOf("NUL"), "_NUL\\");
    PutDirectory("C:\\BOX\\USERS\\JOHN");
    for (int n = 1; n < 999; ++n) PutDirectory("C:\\BOX\\USERS\\JOHN." + std::to_string(n));
    EXPECT_EQ(dirOf("JOHN"), "JOHN.999\\");
    PutDirectory("C:\\BOX\\USERS\\JOHN.999");
    EXPECT_EQ(dirOf("JOHN"), "none");
}

TEST_F(UserDbTest, AUserComesAndGoesWithHisRowAndDirectory) {
    const UserRec anna = AddUser("ANNA");
    EXPECT_EQ(User_Find(users(), "real anna").value().newsRow, 1);
    UserRec twin = NewUser("ANNE");
    twin.realName = anna.realName;
    EXPECT_FALSE(User_Add(users(), twin));
    EXPECT_FALSE(User_Exists(users(), "anne") || Exists("C:\\BOX\\USERS\\ANNE"));

    UserRec renamed = anna;
    renamed.name = "BERTA";
    renamed.dir = "";
    PutFile("C:\\BOX\\USERS\\ANNA\\SUB\\MAIL", "hello");
    ASSERT_TRUE(users().OnChange(renamed, anna, true) && users().DeleteByKey(anna) && users().Rec_WriteNew(renamed));
    EXPECT_EQ(GetFile("C:\\BOX\\USERS\\BERTA\\SUB\\MAIL"), "hello");
    EXPECT_EQ(UserNews_Open(board)->FindName("BERTA", Dimension::X), 1);

    ASSERT_TRUE(User_Delete(users(), renamed));
    EXPECT_FALSE(Exists("C:\\BOX\\USERS\\BERTA"));
    EXPECT_EQ(UserNews_Open(board)->FindName("BERTA", Dimension::X), 0);
}

TEST_F(UserDbTest, NoUserWithoutARowButALeftOverRowBarsNobody) {
    ASSERT_EQ(UserNews_Open(board)->NewUser("GUEST-1"), 1);
    EXPECT_EQ(AddUser("GUEST-1").newsRow, 1);

    Dos_Del("C:\\BOX\\USERNEWS.DAT");
    UserRec user = NewUser("ANNA");
    EXPECT_FALSE(User_Add(users(), user));
    EXPECT_FALSE(User_Exists(users(), "ANNA"));
}

TEST_F(UserDbTest, AUserWhoseRowNumberWasLostGetsBackHisOwnRowWithHisSubscriptions) {
    std::string logged;
    Log_SetHooks({Log_Discard, [&](std::string_view line) { logged.append(line) += '\n'; }});
    const UserRec anna = AddUser("ANNA");
    const UserRec berta = AddUser("BERTA");
    const auto subscribe = [&](int row) {
        auto subscriptions = UserNews_Open(board);
        return subscriptions->NewArea("/LOCAL/TALK") > 0 &&
               (subscriptions->SetUser(row), subscriptions->SetOn(1, true));
    };
    ASSERT_TRUE(subscribe(berta.newsRow));
    const auto subscribed = [&](const UserRec& user) {
        auto subscriptions = UserNews_Open(board);
        subscriptions->SetUser(user.newsRow);
        return subscriptions->IfOn(1);
    };

    // A number that points at another user's row is as lost as one that points at no row.
    for (const int lost : {0, -1, 999999, anna.newsRow.get()}) {
        UserRec damaged = berta;
        damaged.newsRow = lost;
        EXPECT_TRUE(User_GiveNewsRow(board, damaged));
        EXPECT_EQ(damaged.newsRow, berta.newsRow) << lost;

        damaged.newsRow = lost;
        UserRec renamed = damaged;
        renamed.name = "CARLA";
        EXPECT_TRUE(users().OnChange(renamed, damaged, true)) << lost;
        EXPECT_EQ(renamed.newsRow, berta.newsRow) << lost;
        EXPECT_TRUE(subscribed(renamed)) << lost;
        ASSERT_TRUE(users().OnChange(damaged, renamed, true));
    }
    EXPECT_EQ(UserNews_Open(board)->count(Dimension::X), 2);
    EXPECT_EQ(UserNews_Open(board)->FindName("ANNA", Dimension::X), anna.newsRow);
    EXPECT_THAT(logged, testing::HasSubstr("Mended in the account of CARLA: subscription row 999999 became " +
                                           std::to_string(berta.newsRow)));

    // A user whose row is gone altogether gets a new one.
    UserRec carla = NewUser("CARLA");
    EXPECT_TRUE(User_GiveNewsRow(board, carla));
    EXPECT_EQ(carla.newsRow, 3);
    EXPECT_FALSE(subscribed(carla));
}

TEST_F(UserDbTest, DeletingNeverClearsWhatIsNotTheUsers) {
    PutFile("C:\\BOX\\USERS\\OTHER\\MAIL", "keep");
    for (const auto* dir : {"C:\\", "C:\\BOX\\", "c:\\box\\users\\", "C:\\BOX\\USERS\\.\\",
                            "C:\\BOX\\USERS\\A\\..\\OTHER\\", "C:\\BOX\\USERS\\OTHER", "BOX\\USERS\\OTHER\\"}) {
        UserRec user = AddUser("ANNA");
        user.dir = dir;
        EXPECT_TRUE(User_Delete(users(), user));
        ASSERT_EQ(GetFile("C:\\BOX\\USERS\\OTHER\\MAIL"), "keep") << dir;
    }
}

TEST_F(UserDbTest, BookingsStartFromTheStoredRecord) {
    UserRec mine = AddUser("ANNA");
    UserRec otherPorts = mine;
    ASSERT_TRUE(User_AddAccount(users(), otherPorts, {2000000000, 20, -3}));
    ASSERT_TRUE(User_AddAccount(users(), mine, {2000000000, 5, 1}));
    EXPECT_EQ(mine.bytesUploaded, 2147483647);
    EXPECT_EQ(mine.bytesDownloaded, 25);
    EXPECT_EQ(mine.credit, -2);

    ASSERT_TRUE(User_UseTime(users(), mine, -190));
    EXPECT_EQ(User_Read(users(), "anna").value().minutesToday, 3);
    ASSERT_TRUE(User_UseTime(users(), mine, 600));
    EXPECT_EQ(mine.minutesToday, 0);
}

TEST_F(UserDbTest, PortsThatBookAtOnceLoseNoBooking) {
    constexpr int kPorts = 4;
    constexpr int kBookings = 300;
    UserRec anna = AddUser("ANNA");
    databases.CloseAll();
    ASSERT_TRUE(RunInProcesses(kPorts, [&](int port) {
        board.port = port;
        // On a loaded machine a lock may be refused; then nothing was booked.
        const auto patiently = [](auto step) {
            int tries = 0;
            while (tries < 20 && !step()) ++tries;
            return tries < 20;
        };
        bool booked = patiently([&] { return User_Open(databases); });
        for (int round = 0; booked && round < kBookings; ++round) {
            booked = patiently([&] { return User_AddAccount(*databases.users, anna, {.credit = 1}); }) &&
                     patiently([&] { return User_UseTime(*databases.users, anna, -60); });
        }
        return booked;
    }));
    anna = User_Read(users(), "ANNA").value();
    EXPECT_EQ(anna.credit, kPorts * kBookings);
    EXPECT_EQ(anna.minutesToday, kPorts * kBookings);
}

TEST_F(UserDbTest, TheTightestTimeLimitCounts) {
    OfflineCaller caller;
    caller.timeRec = {.minutesPerDay = 30, .minutesPerCall = 25};
    caller.userRec.minutesToday = 10;
    clock.Advance(std::chrono::minutes(5));
    EXPECT_EQ(User_SecsLeft(caller).seconds, 900);
    caller.timeRec.minutesPerCall = 15;
    caller.state.sessionLimit = 900;
    EXPECT_EQ(User_SecsLeft(caller).seconds, 600);
    EXPECT_FALSE(User_SecsLeft(caller).cutBySession);
    caller.state.sessionLimit = 600;
    EXPECT_EQ(User_SecsLeft(caller).seconds, 300);
    EXPECT_TRUE(User_SecsLeft(caller).cutBySession);
    caller.state.timeStopped = true;
    EXPECT_EQ(User_SecsLeft(caller).seconds, 5940);
}

TEST_F(UserDbTest, TransferLimitsAndAccounts) {
    OfflineCaller caller;
    UserRec& user = caller.userRec;
    caller.ratioRec.dailyLimits[2] = 100;
    caller.ratioRec.dailyLimits[9] = 1;
    user.bytesToday = 50;
    caller.state.bytesThisCall = 30;
    user.connectSpeed = 2400;
    EXPECT_TRUE(User_SpeedLimitLeft(caller, 19));
    EXPECT_FALSE(User_SpeedLimitLeft(caller, 20));
    user.connectSpeed = 2401;
    EXPECT_TRUE(User_SpeedLimitLeft(caller, 20));
    user.connectSpeed = 57600;
    EXPECT_FALSE(User_SpeedLimitLeft(caller, 0));

    user.accountBalance = 100000;
    user.accountUsed = 40000;
    EXPECT_TRUE(User_RatioAllows(caller, 999999));
    user.accountOn = true;
    EXPECT_TRUE(User_RatioAllows(caller, 100000));
    user.accountSubtractsUsed = true;
    EXPECT_TRUE(User_RatioAllows(caller, 60000));
    EXPECT_FALSE(User_RatioAllows(caller, 60001));

    user.credit = -5;
    user.creditLimit = 6;
    EXPECT_FALSE(User_CreditAllows(caller, 1));
    EXPECT_TRUE(User_CreditAllows(caller, 0));
}

}  // namespace
}  // namespace vlm
