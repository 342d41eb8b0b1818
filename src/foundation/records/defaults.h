// What new records start from.
#pragma once

#include "foundation/records/area_rec.h"
#include "foundation/records/cost_rec.h"
#include "foundation/records/record_types.h"
#include "foundation/records/table_recs.h"
#include "foundation/records/user_rec.h"

namespace vlm {

struct Board;

[[nodiscard]] UserRec InitUserRec(const Board& board);
[[nodiscard]] AreaRec InitAreaRec(const Board& board);
// Its tables change nothing.
[[nodiscard]] CharsetRec InitCharsetRec();
[[nodiscard]] inline CostSlot InitCostSlot() { return {}; }
[[nodiscard]] inline CostRec InitCostRec() { return {}; }
[[nodiscard]] inline NewUserBlock InitNewUserBlock() { return {}; }

}  // namespace vlm
