/*
 * Converts between second counts, calendar fields, packed DOS times and texts. The Julian day
 * number is the hub: fields become a day number and then seconds, and decoding runs the same way
 * back. Date_Encode limits its fields before it calls the Julian functions, which take them as
 * they are. Arithmetic is done in 64 bits where 32 could overflow, and then either saturates
 * (encoding) or wraps around (adding).
 */
#include "foundation/util/dates.h"

#include <algorithm>
#include <array>

#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/clock.h"

namespace vlm {
namespace {

constexpr int kEpochYear = 1970;
constexpr int kDosEpochYear = 1980;
// The Julian day of 01.01.1970, which links day numbers to Seconds.
constexpr std::int32_t kEpochDayNumber = 2440588;
// The Julian day before 1 March of the year 0. Years that begin in March have their leap day last.
constexpr std::int64_t kMarchEpoch = 1721119;
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr int kMonthDaysBit = 32;

// Positions count from 1: in "24.12.1994" the year starts at 7.
int NumberAt(std::string_view text, int position, int length) {
    return Str_TextToLong(Str_Copy(text, position, length));
}

std::string TwoDigits(int value) { return Str_LongToZeroText(value, 2); }

DateTime DecodeFromEpoch(Seconds time) { return Date_Decode(std::max(time, 0)); }

// Division truncates toward zero, so a negative time within a day needs one day less: -1 / 86400
// is 0, but that second belongs to the day before the epoch. Exact multiples such as -86400 need
// no correction.
std::int32_t DayNumberOf(Seconds time) { return kEpochDayNumber + time / kSecsPerDay - (time % kSecsPerDay < 0); }

// The remainder of a negative time is negative; adding a day brings it into 0..86399, so -1
// becomes 23:59:59. This has to agree with the rounding in DayNumberOf.
Seconds TimeOfDay(Seconds time) { return (time % kSecsPerDay + kSecsPerDay) % kSecsPerDay; }

Seconds AddDays(Seconds time, std::int64_t days) { return static_cast<Seconds>(time + days * kSecsPerDay); }

}  // namespace

Seconds Date_Now() { return Saturate32(platform::LocalSeconds()); }
Seconds Date_NowTimeOfDay() { return TimeOfDay(Date_Now()); }
std::string Date_TodayText() { return Date_SecsToDateText(Date_Now()); }
std::string Date_NowTimeText() { return Date_SecsToTimeText(Date_Now()); }
DosTime DosTime_Now() { return DosTime_FromSecs(Date_Now()); }

bool Date_IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Date_DaysInMonth(int year, int month) {
    constexpr std::array kLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && Date_IsLeapYear(year)) return 29;
    return kLengths[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)];
}

// The day is limited to 31, not to the length of the month, so 31.02.1995 comes out as 03.03.1995.
// Hour 24 and minute or second 60 are let through and carry over, while a larger hour becomes 23:
// 25:99:00 turns into 23:60:00, which is midnight of the next day.
Seconds Date_Encode(const DateTime& time) {
    constexpr int kLastYear = 9999;
    return Julian_DateTimeToSecs({.year = time.year <= 0 ? kEpochYear : std::min(time.year, kLastYear),
                                  .month = std::clamp(time.month, 1, 12),
                                  .day = std::clamp(time.day, 1, 31),
                                  .hour = time.hour > 24 ? 23 : std::max(time.hour, 0),
                                  .minute = std::clamp(time.minute, 0, 60),
                                  .second = std::clamp(time.second, 0, 60)});
}

DateTime Date_Decode(Seconds time) { return Julian_SecsToDateTime(time); }

std::string Date_SecsToDateText(Seconds time) {
    const DateTime t = DecodeFromEpoch(time);
    return TwoDigits(t.day) + '.' + TwoDigits(t.month) + '.' + Str_LongToText(t.year);
}

std::string Date_SecsToTimeText(Seconds time) {
    const DateTime t = DecodeFromEpoch(time);
    return TwoDigits(t.hour) + ':' + TwoDigits(t.minute) + ':' + TwoDigits(t.second);
}

int Date_YearOf(Seconds time) { return DecodeFromEpoch(time).year; }
int Date_MonthOf(Seconds time) { return DecodeFromEpoch(time).month; }
int Date_DayOf(Seconds time) { return DecodeFromEpoch(time).day; }
int Date_HourOf(Seconds time) { return DecodeFromEpoch(time).hour; }
int Date_MinuteOf(Seconds time) { return DecodeFromEpoch(time).minute; }

Seconds Date_TextToSecs(std::string_view date, std::string_view time) {
    return Date_Encode({NumberAt(date, 7, 4), NumberAt(date, 4, 2), NumberAt(date, 1, 2),  //
                        NumberAt(time, 1, 2), NumberAt(time, 4, 2), NumberAt(time, 7, 2)});
}

Seconds Date_TimeTextToSecs(std::string_view time) { return Date_TextToSecs("01.01.1970", time); }

// The fixed positions also turn down short forms: in "1.1.1996" position 7 is already inside the
// year, and 96 is not after 1970.
bool Date_IsValidText(std::string_view date) {
    const int year = NumberAt(date, 7, 4);
    const int month = NumberAt(date, 4, 2);
    const int day = NumberAt(date, 1, 2);
    return year > kEpochYear && month >= 1 && month <= 12 && day >= 1 && day <= Date_DaysInMonth(year, month);
}

// Uses Date_Decode directly, so times before 1970 keep their own date here, unlike in the date
// texts. A negative zone brings its own sign; the plus has to be added.
std::string Date_SecsToZConnect(Seconds time, int zoneHours, bool summer) {
    const DateTime t = Date_Decode(time);
    std::string text = Str_LongToText(t.year);
    for (const int field : {t.month, t.day, t.hour, t.minute, t.second}) text += TwoDigits(field);
    text += summer ? 'S' : 'W';
    if (zoneHours >= 0) text += '+';
    return text + Str_LongToText(zoneHours);
}

Seconds Date_ZConnectToSecs(std::string_view text) {
    return Date_Encode({NumberAt(text, 1, 4), NumberAt(text, 5, 2), NumberAt(text, 7, 2),  //
                        NumberAt(text, 9, 2), NumberAt(text, 11, 2), NumberAt(text, 13, 2)});
}

// Julian day 0 was a Monday.
int Date_DayOfWeek(Seconds time) { return (DayNumberOf(time) + 1) % 7 + 1; }

// Days of the month end at 31, which leaves bit 32 free as the switch.
bool Date_InDayMask(Seconds time, std::uint32_t mask) {
    return Flags_TestBit(mask, Flags_TestBit(mask, kMonthDaysBit) ? Date_DayOf(time) : Date_DayOfWeek(time));
}

Seconds Date_AddDays(Seconds time, std::int32_t days) { return AddDays(time, days); }

Seconds Date_AddMonths(Seconds time, std::int32_t months) {
    // More steps than this have wrapped around anyway, and a typed count must not stall the port.
    constexpr std::int32_t kMostMonths = 12 * 137;
    const int step = months < 0 ? -1 : 1;
    for (months = std::clamp(months, -kMostMonths, kMostMonths); months != 0; months -= step) {
        // The date is decoded anew for each step, because the step is as long as the month it
        // starts in. Going back and forth may therefore miss the start: 15.03.1995 less a month is
        // 12.02.1995, and a month later it is 12.03.1995.
        const DateTime t = Date_Decode(time);
        time = AddDays(time, step * Date_DaysInMonth(t.year, t.month));
    }
    return time;
}

Seconds Date_AddYears(Seconds time, std::int32_t years) { return AddDays(time, std::int64_t{years} * 365); }

// Widened before subtracting, since the distance between two 32-bit times may not fit in 32 bits.
std::int32_t Date_DaysBetween(Seconds from, Seconds to) {
    return static_cast<std::int32_t>((std::int64_t{to} - from) / kSecsPerDay);
}

std::int32_t Julian_DayNumber(int year, int month, int day) {
    // January and February count as months 10 and 11 of the previous year, and March as 0. This
    // puts the leap day at the very end of the counted year.
    const std::int64_t y = std::int64_t{year} - (month <= 2 ? 1 : 0);
    const std::int64_t m = std::int64_t{month} + (month <= 2 ? 9 : -3);
    // Sums the days of whole centuries, whole years, whole months and the day itself. (153 * m +
    // 2) / 5 gives the days before month m: 31 for April (1), 61 for May (2). For 24.12.1994 the
    // sum is 693960 + 34333 + 275 + 24 + 1721119 = 2449711.
    return Saturate32(kDaysPer400Years * (y / 100) / 4 + kDaysPer4Years * (y % 100) / 4 + (153 * m + 2) / 5 + day +
                      kMarchEpoch);
}

DateTime Julian_ToDate(std::int32_t dayNumber) {
    // Counts in quarter days, because centuries and years average 36524.25 and 365.25 days. Day
    // 2449711 gives 2914367, which holds 19 centuries; the rest holds 94 years and leaves day 298
    // of the March year, counted from 0. The truncating divisions need a day after kMarchEpoch,
    // which holds for all Seconds values.
    const std::int64_t quarterDays = 4 * (dayNumber - kMarchEpoch) - 1;
    const std::int64_t inCentury = quarterDays % kDaysPer400Years / 4 * 4 + 3;
    const auto year = static_cast<int>(quarterDays / kDaysPer400Years * 100 + inCentury / kDaysPer4Years);
    const auto fifthDays = static_cast<int>(inCentury % kDaysPer4Years / 4 * 5 + 2);
    const int monthsSinceMarch = fifthDays / 153;
    const int day = fifthDays % 153 / 5 + 1;
    // Months 10 and 11 are January and February, so they belong to the next calendar year.
    if (monthsSinceMarch < 10) return {year, monthsSinceMarch + 3, day};
    return {year + 1, monthsSinceMarch - 9, day};
}

DateTime Julian_SecsToDateTime(Seconds time) {
    DateTime result = Julian_ToDate(DayNumberOf(time));
    const Seconds sinceMidnight = TimeOfDay(time);
    result.hour = sinceMidnight / kSecsPerHour;
    result.minute = sinceMidnight % kSecsPerHour / kSecsPerMinute;
    result.second = sinceMidnight % kSecsPerMinute;
    return result;
}

// Fields beyond their range simply carry over, as hour 24 does. Saturation comes last, so that no
// intermediate step is cut off.
Seconds Julian_DateTimeToSecs(const DateTime& time) {
    const std::int64_t days = std::int64_t{Julian_DayNumber(time.year, time.month, time.day)} - kEpochDayNumber;
    return Saturate32(((days * 24 + time.hour) * 60 + time.minute) * 60 + time.second);
}

Seconds Julian_DosTimeToSecs(DosTime packed) { return Julian_DateTimeToSecs(DosTime_Unpack(packed)); }

DosTime DosTime_Pack(const DateTime& time) {
    if (time.year < kDosEpochYear) return DosTime_Pack({.year = kDosEpochYear});
    // Nothing is masked, so a field that is too large would spill into its neighbour.
    const auto field = [](int value, int shift) { return static_cast<DosTime>(value) << shift; };
    return field(time.year - kDosEpochYear, 25) | field(time.month, 21) | field(time.day, 16) | field(time.hour, 11) |
           field(time.minute, 5) | field(time.second / 2, 0);
}

// A packed 0 gives month 0 and day 0, which Julian_DosTimeToSecs carries back to 30.11.1979.
DateTime DosTime_Unpack(DosTime packed) {
    const auto field = [packed](int shift, int bits) { return static_cast<int>(packed >> shift & ((1U << bits) - 1)); };
    return {kDosEpochYear + field(25, 7), field(21, 4), field(16, 5), field(11, 5), field(5, 6), field(0, 5) * 2};
}

DosTime DosTime_FromSecs(Seconds time) { return DosTime_Pack(Date_Decode(time)); }

}  // namespace vlm
