#pragma once

#include <string>

#include "foundation/records/glob_data_rec.h"
#include "foundation/records/port_data_rec.h"

namespace vlm {

// The board as one program sees it. Start-up owns and fills it; whoever is handed one may
// keep the reference. The two records are copies: a change reaches the files only when it is written
// back (db_file.h).
struct Board {
    int port = 0;         // 1..99; selects the per-port files
    std::string dataDir;  // a prefix of file names, as given: "C:\BOX\"
    PortDataRec portData;
    GlobDataRec globData;
};

}  // namespace vlm
