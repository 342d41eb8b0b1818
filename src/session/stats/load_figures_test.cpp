/*
 * Checks the load figures on a history with one full day and one half-used hour.
 */
#include "session/stats/load_figures.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(LoadFigures, ABusyLineIsAtAHundredPercentByDayAndByNight) {
    LoadHistory history;
    history.day(2, 3).fill(60);
    history.day(2, 4)[8] = 30;

    const LoadFigures day = Stats_LoadFigures(history, LoadPeriod::Day, {1994, 2, 3});
    EXPECT_EQ(std::tuple(day.total, day.percent, day.dayPercent, day.eveningPercent), std::tuple(1440, 100, 100, 100));
    const LoadFigures month = Stats_LoadFigures(history, LoadPeriod::Month, {1994, 2, 28});
    // 1470 of the 44640 minutes in 31 days are 3 percent. Bars count from 0, so bar 2 is the third
    // day.
    EXPECT_EQ(std::tuple(month.bars.at(2), month.bars.at(3), month.percent), std::tuple(1440, 30, 3));
    EXPECT_EQ(Stats_LoadFigures(history, LoadPeriod::Year, {1994, 12, 1}).bars.at(1), 1470);
}

}  // namespace
}  // namespace vlm
