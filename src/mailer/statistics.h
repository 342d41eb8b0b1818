#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/util/dates.h"

namespace vlm {

class SystemDb;
struct Board;

struct NetcallFigures {
    Seconds start = 0;
    std::int32_t speed = 0;
    std::int32_t bytesReceived = 0;
    std::int32_t bytesSent = 0;
};

// Books a successful netcall that has just ended: in the system's record and cost account, in LASTCALL.DAT and in the
// port's history. Does nothing for a system that is not stored.
void Netcall_Statistics(Board& board, SystemDb& systems, std::string_view shortName, const NetcallFigures& figures);

}  // namespace vlm
