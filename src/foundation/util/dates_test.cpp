/*
 * Compares the date functions with the host's gmtime_r across the 32-bit range, then checks texts,
 * limits, arithmetic, masks and DOS times on worked examples. gmtime_r fits as a reference because
 * it applies no time zone either.
 */
#include "foundation/util/dates.h"

#include <gtest/gtest.h>

#include <ctime>

#include "foundation/util/flags.h"

namespace vlm {
namespace {

// 24.12.1994 18:05:00, a Saturday.
constexpr Seconds kChristmasEve = 788292300;

TEST(Dates, AgreeWithTheHostOnEveryDayThatFits) {
    // A step one second short of a day cannot skip a date, and it also shifts the time of day at
    // each turn. The loop needs a time_t wider than 32 bits, or it could not pass INT32_MAX and
    // end.
    for (std::time_t time = INT32_MIN; time <= INT32_MAX; time += kSecsPerDay - 1) {
        std::tm host{};
        gmtime_r(&time, &host);
        const DateTime fields{host.tm_year + 1900, host.tm_mon + 1, host.tm_mday,
                              host.tm_hour,        host.tm_min,     host.tm_sec};
        const auto seconds = static_cast<Seconds>(time);
        ASSERT_EQ(Date_Decode(seconds), fields) << time;
        ASSERT_EQ(Date_Encode(fields), seconds);
        ASSERT_EQ(Date_DayOfWeek(seconds), host.tm_wday + 1) << time;
    }
}

TEST(Dates, Texts) {
    EXPECT_EQ(Date_TextToSecs("24.12.1994", "18:05:00"), kChristmasEve);
    EXPECT_EQ(Date_SecsToZConnect(kChristmasEve, 1, false), "19941224180500W+1");
    EXPECT_EQ(Date_SecsToZConnect(kChristmasEve, -10, true), "19941224180500S-10");
    EXPECT_EQ(Date_ZConnectToSecs("19941224180500S+2"), kChristmasEve);
    EXPECT_EQ(Date_SecsToDateText(-5) + Date_SecsToTimeText(3661), "01.01.197001:01:01");

    // Read once, as the clock may move on between two calls.
    const Seconds now = Date_Now();
    EXPECT_EQ(Date_TextToSecs(Date_SecsToDateText(now), Date_SecsToTimeText(now)), now);
}

TEST(Dates, WildFieldsAreLimited) {
    // The fields read as 0: the year becomes 1970, month and day become 1.
    EXPECT_EQ(Date_TextToSecs("", ""), 0);
    EXPECT_EQ(Date_TextToSecs("31.12.1969"), -kSecsPerDay);
    EXPECT_EQ(Date_TextToSecs("99.99.1970"), Date_TextToSecs("31.12.1970"));
    // The 32-bit range ends in 2038 and begins in 1901, so these two dates saturate.
    EXPECT_EQ(Date_TextToSecs("01.01.2099"), INT32_MAX);
    EXPECT_EQ(Date_TextToSecs("01.01.1800"), INT32_MIN);
    EXPECT_EQ(Date_TimeTextToSecs("24:00:00"), kSecsPerDay);
    EXPECT_EQ(Date_TimeTextToSecs("25:99:00"), kSecsPerDay);

    EXPECT_TRUE(Date_IsValidText("29.02.1996"));
    for (const auto* text : {"29.02.1995", "31.04.1996", "01.13.1996", "00.01.1996", "05.05.1970", "1.1.1996"}) {
        EXPECT_FALSE(Date_IsValidText(text)) << text;
    }
}

TEST(Dates, Arithmetic) {
    EXPECT_EQ(Date_SecsToDateText(Date_AddMonths(Date_TextToSecs("31.01.1995"), 1)), "03.03.1995");
    EXPECT_EQ(Date_SecsToDateText(Date_AddMonths(Date_TextToSecs("15.03.1995"), -1)), "12.02.1995");
    EXPECT_EQ(Date_SecsToDateText(Date_AddYears(kChristmasEve, 2)), "23.12.1996");
    // 25 hours back is one whole day; rounding down would give -2.
    EXPECT_EQ(Date_DaysBetween(25 * kSecsPerHour, 0), -1);
    EXPECT_EQ(Date_DaysBetween(INT32_MIN, INT32_MAX), 49710);
}

TEST(Dates, DayMasksHoldWeekdaysOrDaysOfTheMonth) {
    EXPECT_TRUE(Date_InDayMask(kChristmasEve, Flags_Bit(7)));
    // With bit 32 set, bit 7 stands for the 7th and no longer for Saturday, and this is the 24th.
    EXPECT_FALSE(Date_InDayMask(kChristmasEve, Flags_Bit(7) | Flags_Bit(32)));
    EXPECT_TRUE(Date_InDayMask(kChristmasEve, Flags_Bit(24) | Flags_Bit(32)));
}

TEST(Dates, DosTimesCountTwoSeconds) {
    // Three seconds are stored as 3 / 2 = 1 unit, so reading them back gives two.
    EXPECT_EQ(DosTime_FromSecs(kChristmasEve + 3), 0x1D9890A1U);
    EXPECT_EQ(Julian_DosTimeToSecs(0x1D9890A1), kChristmasEve + 2);
    // 1970 is raised to 01.01.1980: month 1 at bit 21 and day 1 at bit 16.
    EXPECT_EQ(DosTime_FromSecs(0), 0x00210000U);
}

}  // namespace
}  // namespace vlm
