#pragma once

#include "repair/bfx/header.h"
#include "repair/bfx/options.h"
#include "repair/bfx/report.h"

namespace vlm::repair {

// Reports the header's defects, corrects them in memory, and marks it faulty if there were any.
void Bfx_CheckMessage(BfxHeader& header, const BfxOptions& options, BfxReport& report);

}  // namespace vlm::repair
