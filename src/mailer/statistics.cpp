/*
 * Books a finished netcall. The system's record is stamped first, and its absence ends the work
 * before anything is booked; then the call and the minutes of each direction go to the cost
 * account, and the call to the list of calls and the history. The minutes are split by the share
 * of bytes in each direction.
 */
#include "mailer/statistics.h"

#include <algorithm>

#include "foundation/records/board.h"
#include "foundation/records/call_stats.h"
#include "foundation/records/system_cost.h"
#include "foundation/records/system_db.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// Rounded to the nearest percent, and half each if nothing was transferred. The sums are 64 bits
// wide because a byte count times 100 can exceed 32.
std::int64_t ReceivedPercent(const NetcallFigures& figures) {
    const std::int64_t total = std::int64_t{figures.bytesReceived} + figures.bytesSent;
    return total == 0 ? 50 : (std::int64_t{figures.bytesReceived} * 100 + total / 2) / total;
}

void Hist_WriteNetcall(Board& board, const SystemRec& system, const NetcallFigures& figures, Seconds end) {
    LastCallRec call{.name = (system.localSysop ? ">>" : "#>") + system.netName.str(),
                     .logoffTime = end,
                     .loginTime = figures.start,
                     .port = static_cast<std::int16_t>(board.portData.portNumber.get()),
                     .connectSpeed = figures.speed,
                     .bytesSent = figures.bytesSent,
                     .bytesReceived = figures.bytesReceived};
    Stats_CountCall(board, call);
    LastCall_Append(board, call);
}

}  // namespace

void Netcall_Statistics(Board& board, SystemDb& systems, std::string_view shortName, const NetcallFigures& figures) {
    const Seconds now = Date_Now();
    systems.KeyNum_Set(SystemDb::kByShortName);
    // Update searches by the key selected just above, so the two lines belong together.
    const auto system = systems.Update(Str_Upper(shortName), [now](SystemRec& stored) { stored.lastNetcall = now; });
    if (!system) return;

    // A clock set back during the call gives 0 minutes, not a negative number.
    const std::int32_t minutes = std::max(now - figures.start, 0) / kSecsPerMinute;
    // Each direction is charged at least one minute: 10 minutes at 75 percent give 750 / 100 + 1 =
    // 8, and the other 25 percent give 3.
    const auto minutesOf = [minutes](std::int64_t percent) { return Saturate32(percent * minutes / 100 + 1); };
    const std::int64_t received = ReceivedPercent(figures);
    SysCost_Book(systems, shortName, {.kind = system_booking::kCall});
    SysCost_Book(systems, shortName, {.kind = system_booking::kMinutesReceiving, .count = minutesOf(received)});
    SysCost_Book(systems, shortName, {.kind = system_booking::kMinutesSending, .count = minutesOf(100 - received)});
    Hist_WriteNetcall(board, *system, figures, now);
    VLM_Hist(board, minutes, figures.start);
}

}  // namespace vlm
