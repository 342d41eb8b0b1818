/*
 * Checks the booking of a netcall from its byte counts to the cost log, and the tariff's change of
 * a telephone number. Both tests use the system and prices that the fixture sets up.
 */
#include "mailer/statistics.h"

#include "foundation/records/call_stats.h"
#include "foundation/records/cost_db.h"
#include "foundation/records/system_cost.h"
#include "mailer/mailer_fixture.h"

namespace vlm {
namespace {

class StatisticsTest : public MailerTest {
protected:
    StatisticsTest()
        : MailerTest(R"(
            [system BOX]
            logCosts = yes
            costTable = 2
            [system-cost 2]
            name = Dear
            perCall = 0.39
            minuteReceiving = 0.01
            minuteSending = 0.01
            minimum = 2
            [tariff 0049-30]
            name = Berlin
            dialText = 030
        )") {}
};

TEST_F(StatisticsTest, ANetcallIsBookedByItsSharesAndToppedUpToTheMinimum) {
    // Ten minutes before the fixed clock of 18:05, so the call runs from 17:55 and crosses a full
    // hour.
    const Seconds start = Date_Now() - 600;
    // Three quarters of the bytes are received, which makes 8 minutes receiving and 3 sending. The
    // lower-case name must still find BOX.
    Netcall_Statistics(board, *databases.systems, "box",
                       {.start = start, .speed = 9600, .bytesReceived = 1'500'000'000, .bytesSent = 500'000'000});
    SysCost_Book(*databases.systems, "BOX", {.kind = system_booking::kMinimum});
    // The second request must book nothing, as the first has already brought the account to the
    // minimum: 0.39 + 0.08 + 0.03 + 1.50 = 2.00.
    SysCost_Book(*databases.systems, "BOX", {.kind = system_booking::kMinimum});

    EXPECT_EQ(GetFile(SystemFile("BOX", "SYSCOST.LOG")),
              "24.12.1994 18:05:00 Dear    -0.3900    -0.3900 BOX      Netcall\r\n"
              "24.12.1994 18:05:00 Dear    -0.0800    -0.4700 BOX      8 minutes receiving\r\n"
              "24.12.1994 18:05:00 Dear    -0.0300    -0.5000 BOX      3 minutes sending\r\n"
              "24.12.1994 18:05:00 Dear    -1.5000    -2.0000 BOX      Minimum charge -1.5000\r\n");
    EXPECT_EQ(System("BOX").lastNetcall, Date_Now());
    EXPECT_EQ(System("BOX").minutesReceiving, 8);
    // Only the five minutes before 18:00 belong to hour 17.
    EXPECT_EQ(Hist_Read(board, 1, 1994).value().day(12, 24)[17], 5);
}

TEST_F(StatisticsTest, ATariffReplacesItsPrefixInTheNumberToDial) {
    // The prefix 0049-30 gives way to 030 and the rest stays; 0049-40 has no tariff and passes
    // unchanged.
    EXPECT_EQ(Cost_TranslateNumber(board, "0049-30-12345"), "030-12345");
    EXPECT_EQ(Cost_TranslateNumber(board, "0049-40-12345"), "0049-40-12345");
}

}  // namespace
}  // namespace vlm
