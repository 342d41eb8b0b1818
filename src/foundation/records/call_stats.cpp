/*
 * Keeps three records of a call: minutes per clock hour in a yearly history file, totals in the
 * global record, and a line of last calls. VLM_Hist hands the minutes to BookDay one day at a
 * time, so that a call past midnight reaches the next day and, at New Year, the next year's file.
 * Failures to read or write a history end the booking quietly.
 */
#include "foundation/records/call_stats.h"

#include <algorithm>

#include "foundation/io/dos_files.h"
#include "foundation/io/shared_file.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/glob_data_change.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr std::int32_t kMinutesPerDay = 1440;

std::string HistoryName(const Board& board, int port, int year) {
    return board.portData.configDir.str() + "AUSL" + Str_LongToText(year) + "." + Str_LongToZeroText(port, 2);
}

// Gives the minutes that lie beyond midnight.
std::int32_t BookDay(const Board& board, std::int32_t minutes, Seconds start) {
    const DateTime time = Date_Decode(start);
    const std::string name = HistoryName(board, board.port, time.year);
    // The date given here stays only in a new history; reading an existing file overwrites it.
    LoadHistory history{.firstDate = Date_SecsToDateText(start)};
    // A file that is there but can't be read is left as it is, and the 0 ends the loop in
    // VLM_Hist.
    if (Dos_FileExists(name) && !Share_ReadFileBlock(name, BytesOf(history), 0)) return 0;

    LoadHistory::Day& hours = history.day(time.month, time.day);
    // Only the first hour can be partly over: a start at 22:40 leaves 20 minutes in hour 22, then
    // 60 in each later one.
    int room = 60 - time.minute;
    for (auto hour = hours.begin() + time.hour; hour != hours.end() && minutes > 0; ++hour) {
        const std::int32_t share = std::min(minutes, room);
        *hour = static_cast<Byte>(*hour + share);
        minutes -= share;
        room = 60;
    }
    return Share_WriteFileBlock(name, BytesOf(history), 0) ? minutes : 0;
}

}  // namespace

std::optional<LoadHistory> Hist_Read(const Board& board, int port, int year) {
    const std::string name = HistoryName(board, port, year);
    LoadHistory history;
    if (!Dos_FileExists(name) || !Share_ReadFileBlock(name, BytesOf(history), 0)) return std::nullopt;
    return history;
}

void VLM_Hist(const Board& board, std::int32_t minutes, Seconds start) {
    if (minutes > kMinutesPerDay) {
        Log_Write("VLM_Hist: OnlineMin > 1440", 0, LogCategory::Error);
        minutes = kMinutesPerDay;
    }
    while (minutes > 0) {
        minutes = BookDay(board, minutes, start);
        // Cuts back to midnight before adding the day, so the remainder is booked from hour 0.
        start = Date_AddDays(start - start % kSecsPerDay, 1);
    }
}

void Stats_CountCall(Board& board, LastCallRec& call) {
    const Seconds now = Date_Now();
    GlobData_Change(board, [&](GlobDataRec& global) {
        // Taken before the total is raised, so the first call counted gets number 0.
        call.callNumber = global.totalCalls;
        // Must precede the new lastCallTime below, or the day of the previous call would be lost.
        if (now / kSecsPerDay > global.lastCallTime / kSecsPerDay) global.callsToday = 0;
        ++global.totalCalls;
        ++global.callsToday;
        global.clearedAtLogoff = 0;
        global.lastCallSpeed = call.connectSpeed;
        global.lastCallTime = call.logoffTime;
        global.lastCaller = call.name;
        global.lastCallSeconds = call.logoffTime - call.loginTime;
    });
}

std::string LastCall_FileName(const Board& board) { return board.portData.configDir.str() + "LASTCALL.DAT"; }

bool LastCall_Append(const Board& board, const LastCallRec& call) {
    SharedFile file = Dos_ResetNew(LastCall_FileName(board));
    return file && Dos_Append(file, BytesOf(call));
}

}  // namespace vlm
