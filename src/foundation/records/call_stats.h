// What the board remembers of its calls, those of callers and netcalls alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/records/last_call_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/stored.h"

namespace vlm {

struct Board;

// One port's minutes online in one year: the file AUSL<year>.<nn>.
struct LoadHistory {
    using Day = std::array<Byte, 24>;

    Day& day(int month, int dayOfMonth) { return minutes.at(month - 1).at(dayOfMonth - 1); }

    std::array<std::array<Day, 31>, 12> minutes{};
    PString<10> firstDate;
};
VLM_LAYOUT(LoadHistory, 8939, VLM_AT(0, minutes), VLM_AT(8928, firstDate));

[[nodiscard]] std::optional<LoadHistory> Hist_Read(const Board& board, int port, int year);
// Spreads the minutes, a day's at most, over the hours from `start` on in the history of the board's port.
void VLM_Hist(const Board& board, std::int32_t minutes, Seconds start);

// Counts the call in the global record and gives it its call number.
void Stats_CountCall(Board& board, LastCallRec& call);

// LASTCALL.DAT.
[[nodiscard]] std::string LastCall_FileName(const Board& board);
bool LastCall_Append(const Board& board, const LastCallRec& call);

}  // namespace vlm
