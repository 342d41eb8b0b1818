// A port's load in one day, month or year.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/records/call_stats.h"
#include "session/stats/stats_screens.h"

namespace vlm {

struct LoadFigures {
    std::vector<std::int32_t> bars;  // the minutes of each hour, day or month
    std::int32_t barMinutes = 0;     // of a bar at full load
    std::int32_t total = 0;
    std::int32_t percent = 0;
    std::int32_t dayPercent = 0;      // from 8 to 18 o'clock
    std::int32_t eveningPercent = 0;  // the other hours
};

[[nodiscard]] LoadFigures Stats_LoadFigures(const LoadHistory& history, LoadPeriod period, const DateTime& date);

}  // namespace vlm
