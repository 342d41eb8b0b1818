/*
 * Adds up a port's minutes for a day, a month or a year into bars, a total and percentages of full
 * load. The loops walk the table of one year and skip the months and days outside the period, so
 * the date's day does not matter for a month or a year.
 */
#include "session/stats/load_figures.h"

namespace vlm {
namespace {

constexpr int kDayBegins = 8;
constexpr int kDayEnds = 18;
constexpr int kDayMinutes = (kDayEnds - kDayBegins) * 60;
constexpr int kEveningMinutes = 24 * 60 - kDayMinutes;

struct Scale {
    int bars;
    int barMinutes;
    int days;         // for the load of the whole period
    int averageDays;  // for the two shares
};

// In the order of LoadPeriod, which begins at 1. A full bar of the year is 30 days, or 43200
// minutes.
constexpr Scale kScales[] = {{24, 60, 1, 1}, {31, 1440, 31, 30}, {12, 43200, 365, 365}};

}  // namespace

LoadFigures Stats_LoadFigures(const LoadHistory& history, LoadPeriod period, const DateTime& date) {
    const Scale& scale = kScales[static_cast<int>(period) - 1];
    LoadFigures figures{.bars = std::vector<std::int32_t>(scale.bars), .barMinutes = scale.barMinutes};
    std::int32_t daytime = 0;
    for (int month = 0; month < 12; ++month) {
        if (period != LoadPeriod::Year && month != date.month - 1) continue;
        for (int day = 0; day < 31; ++day) {
            if (period == LoadPeriod::Day && day != date.day - 1) continue;
            for (int hour = 0; hour < 24; ++hour) {
                const int minutes = history.minutes[month][day][hour];
                figures.bars[period == LoadPeriod::Day ? hour : period == LoadPeriod::Month ? day : month] += minutes;
                figures.total += minutes;
                if (hour >= kDayBegins && hour < kDayEnds) daytime += minutes;
            }
        }
    }
    figures.percent = figures.total * 100 / (scale.days * 24 * 60);
    // Divided by the days first, in whole numbers: 630 daytime minutes in a month are 21 a day,
    // and 2100 / 600 gives 3 percent.
    figures.dayPercent = daytime / scale.averageDays * 100 / kDayMinutes;
    figures.eveningPercent = (figures.total - daytime) / scale.averageDays * 100 / kEveningMinutes;
    return figures;
}

}  // namespace vlm
