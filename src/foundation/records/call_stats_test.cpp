/*
 * Checks the history, the call counters and the account charges against files written through the
 * fixture's board and clock. The expected numbers follow from start times and prices set in each
 * test.
 */
#include "foundation/records/call_stats.h"

#include "foundation/foundation_fixture.h"
#include "foundation/records/account.h"
#include "foundation/records/db_file.h"
#include "foundation/records/user_rec.h"
#include "foundation/records/user_table_recs.h"

namespace vlm {
namespace {

using CallStatsTest = FoundationTest;

TEST_F(CallStatsTest, ACallOverNewYearIsSpreadOverHoursAndFiles) {
    // Booking zero minutes must not even create a file, which the missing 1993 history confirms
    // below.
    VLM_Hist(board, 0, Date_Encode({1993, 5, 5}));
    // Of the 110 minutes from 22:40, 20 fall in hour 22 and 60 in hour 23; the other 30 go to hour
    // 0 of the 1995 file.
    VLM_Hist(board, 110, Date_Encode({1994, 12, 31, 22, 40}));
    EXPECT_FALSE(Hist_Read(board, 1, 1993));
    LoadHistory old = Hist_Read(board, 1, 1994).value();
    LoadHistory young = Hist_Read(board, 1, 1995).value();
    EXPECT_EQ(std::tuple(old.day(12, 31)[22], old.day(12, 31)[23], young.day(1, 1)[0]), std::tuple(20, 60, 30));
    EXPECT_EQ(young.firstDate, "01.01.1995");
}

TEST_F(CallStatsTest, TheFirstCallOfADayStartsItsCountAnew) {
    ASSERT_TRUE(DbFile_Write(board, board.globData));
    LastCallRec call;
    // The steps add up: the first two calls share a day and the third, 13 hours after the first,
    // falls on the next. Its number is 2 because counting starts at 0, while the total is 3 and
    // today's count is 1 again.
    for (const int hoursLater : {0, 1, 12}) {
        clock.Advance(std::chrono::hours(hoursLater));
        call.logoffTime = Date_Now();
        Stats_CountCall(board, call);
    }
    const GlobDataRec stored = DbFile_Read<GlobDataRec>(board).value();
    EXPECT_EQ(std::tuple(call.callNumber, stored.totalCalls, stored.callsToday), std::tuple(2, 3, 1));
}

TEST_F(CallStatsTest, ChargesLowerTheBalanceOfAUserWithAnAccount) {
    const UserCostRec prices{.perLogin = 15000, .perMinute = {1000}, .minimum = 50000, .accountName = "Gold"};
    UserRec user{.name = "ANNA", .dir = "C:\\BOX\\", .accountBalance = 100000};
    // Without an account the charge is refused and leaves no line in the log compared below.
    EXPECT_FALSE(Account_ChargeAndLog(board, user, prices, {booking::kLogin}));

    user.accountOn = true;
    // Log-in 15000 and 30 minutes at 1000 make 45000, so the first minimum charge adds the 5000
    // missing from 50000. The second finds nothing missing: it succeeds but logs nothing. The
    // upload gives back 500, which leaves costs of 49500.
    for (const Booking& what : {Booking{booking::kLogin},
                                {booking::kOnlineTime, 0, 30},
                                {booking::kMinimum},
                                {booking::kMinimum},
                                {booking::kFileUpload, 500, 9, "A\x1B]0;X\a.ZIP"}}) {
        EXPECT_TRUE(Account_ChargeAndLog(board, user, prices, what));
    }
    EXPECT_EQ(std::tuple(user.accountCosts, user.loginCharges, user.timeCharges, user.transferCharges),
              std::tuple(49500, 15000, 30000, -500));
    // Amounts have four decimals, so 15000 reads 1.5000. The control characters in the file name
    // must appear as ^[ and ^G.
    EXPECT_EQ(GetFile("C:\\BOX\\USERCOST.LOG"),
              "24.12.1994 18:05:00 Gold    -1.5000     8.5000 ANNA                 Log-in\r\n"
              "24.12.1994 18:05:00 Gold    -3.0000     5.5000 ANNA                 30 minutes online\r\n"
              "24.12.1994 18:05:00 Gold    -0.5000     5.0000 ANNA                 Minimum charge -00000.5000\r\n"
              "24.12.1994 18:05:00 Gold     0.0500     5.0500 ANNA                 Upload, 9 bytes: A^[]0;X^G.ZIP\r\n");
}

}  // namespace
}  // namespace vlm
