// Points in time and their texts. No time zone is ever applied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

// Seconds since 01.01.1970 00:00 in local time.
using Seconds = std::int32_t;
// A DOS file time: the date in the high word, the time in the low one.
using DosTime = std::uint32_t;

inline constexpr Seconds kSecsPerMinute = 60;
inline constexpr Seconds kSecsPerHour = 3600;
inline constexpr Seconds kSecsPerDay = 86400;

struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTime&) const = default;
};

[[nodiscard]] Seconds Date_Now();
[[nodiscard]] Seconds Date_NowTimeOfDay();
[[nodiscard]] std::string Date_TodayText();
[[nodiscard]] std::string Date_NowTimeText();
[[nodiscard]] DosTime DosTime_Now();

[[nodiscard]] bool Date_IsLeapYear(int year);
[[nodiscard]] int Date_DaysInMonth(int year, int month);

// Fields out of range are limited. Years before 1970 give negative values, but year 0 (an empty or unreadable text)
// counts as 1970. The result saturates at the 32-bit bounds.
[[nodiscard]] Seconds Date_Encode(const DateTime& time);
[[nodiscard]] DateTime Date_Decode(Seconds time);

// "DD.MM.YYYY" and "hh:mm:ss". These and the fields below take a negative time as 0.
[[nodiscard]] std::string Date_SecsToDateText(Seconds time);
[[nodiscard]] std::string Date_SecsToTimeText(Seconds time);
[[nodiscard]] int Date_YearOf(Seconds time);
[[nodiscard]] int Date_MonthOf(Seconds time);
[[nodiscard]] int Date_DayOf(Seconds time);
[[nodiscard]] int Date_HourOf(Seconds time);
[[nodiscard]] int Date_MinuteOf(Seconds time);

// Read by position, without validation.
[[nodiscard]] Seconds Date_TextToSecs(std::string_view date, std::string_view time = {});
[[nodiscard]] Seconds Date_TimeTextToSecs(std::string_view time);
// A real day after 1970.
[[nodiscard]] bool Date_IsValidText(std::string_view date);

// "19941224180500W+1". Reading ignores the letter and the zone.
[[nodiscard]] std::string Date_SecsToZConnect(Seconds time, int zoneHours, bool summer);
[[nodiscard]] Seconds Date_ZConnectToSecs(std::string_view text);

// 1 is Sunday, 7 Saturday.
[[nodiscard]] int Date_DayOfWeek(Seconds time);
// With bit 32 the mask holds days of the month, otherwise days of the week.
[[nodiscard]] bool Date_InDayMask(Seconds time, std::uint32_t mask);

// The sums wrap around. A year is 365 days; each month is as long as the one the step starts in.
[[nodiscard]] Seconds Date_AddDays(Seconds time, std::int32_t days);
[[nodiscard]] Seconds Date_AddMonths(Seconds time, std::int32_t months);
[[nodiscard]] Seconds Date_AddYears(Seconds time, std::int32_t years);
// Whole days, truncated toward zero.
[[nodiscard]] std::int32_t Date_DaysBetween(Seconds from, Seconds to);

[[nodiscard]] std::int32_t Julian_DayNumber(int year, int month, int day);
[[nodiscard]] DateTime Julian_ToDate(std::int32_t dayNumber);
[[nodiscard]] DateTime Julian_SecsToDateTime(Seconds time);
// Unlike Date_Encode, this limits no field: day 32 is in the next month.
[[nodiscard]] Seconds Julian_DateTimeToSecs(const DateTime& time);
[[nodiscard]] Seconds Julian_DosTimeToSecs(DosTime packed);

// A time before 1980 packs as the first moment of 1980.
[[nodiscard]] DosTime DosTime_Pack(const DateTime& time);
[[nodiscard]] DateTime DosTime_Unpack(DosTime packed);
[[nodiscard]] DosTime DosTime_FromSecs(Seconds time);

}  // namespace vlm
