#pragma once

#include "repair/bfx/options.h"
#include "repair/bfx/report.h"
#include "repair/buffer_files.h"

namespace vlm::repair {

// One pass over the buffer. `output` is null without repair, `errorFile` without one. Throws IoFailure.
void Bfx_Scan(Source& source, Sink* output, Sink* errorFile, const BfxOptions& options, BfxReport& report);

}  // namespace vlm::repair
