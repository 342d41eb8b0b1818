/*
 * Reads the status file record by record and keeps the port number with each record, because a
 * record that cannot be read is left out.
 */
#include "comm/terminal/port_list.h"

#include "foundation/io/shared_file.h"

namespace vlm {

std::vector<ListedPort> PortStat_List(const Board& board) {
    std::vector<ListedPort> ports;
    SharedFile file = PortStat_Open(board);
    // The division drops an incomplete record at the end.
    const int count = Dos_FileSize(file) / static_cast<int>(sizeof(PortStatRec));
    for (int port = 1; port <= count; ++port) {
        if (const auto status = PortStat_ReadOn(board, file, port)) ports.push_back({port, *status});
    }
    return ports;
}

}  // namespace vlm
