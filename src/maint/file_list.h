// The framed list of the box's files that callers download, with its area statistic and its top files.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/records/access.h"
#include "foundation/records/record_types.h"
#include "maint/area_selector.h"

namespace vlm {

struct Databases;

struct FileListOptions {
    std::string listFile;
    AreaChoice areas;
    bool byNumber = false;
    bool ascii = false;
    bool newOnly = false;
    bool statistics = true;
    bool wholeDescriptions = false;
    bool cdAreas = true;
    bool otherAreas = true;
    bool activeCdsOnly = false;
    std::int32_t days = 65535;  // a new file is younger
    AccessMasks masks{~0U, ~0U, ~0U, ~0U};
    std::int32_t level = 0;  // areas that need a higher rank are left out
};

// The areas must be open. A list that names no file, or could not be written whole, is deleted.
void FileList(Databases& databases, const FileListOptions& options);

// Whether these flags and this level give the right in the area.
[[nodiscard]] bool Access_AreaLevel(const AccessMasks& masks, std::int32_t level, const AreaRec& area, AccessOp op);

}  // namespace vlm
