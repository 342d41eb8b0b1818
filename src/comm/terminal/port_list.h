// All ports at a glance, for the lines and lists that show who is online.
#pragma once

#include <vector>

#include "foundation/io/port_status.h"

namespace vlm {

struct ListedPort {
    int port;
    PortStatRec status;
};

// Empty when the status file cannot be read.
[[nodiscard]] std::vector<ListedPort> PortStat_List(const Board& board);

}  // namespace vlm
