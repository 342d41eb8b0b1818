// What new records start from.
#pragma once

#include <type_traits>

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

// Users, areas and character sets start from their defaults, any other record from zeros.
template <Stored Rec>
[[nodiscard]] Rec InitRecord([[maybe_unused]] const Board& board) {
    if constexpr (std::is_same_v<Rec, UserRec>) return InitUserRec(board);
    if constexpr (std::is_same_v<Rec, AreaRec>) return InitAreaRec(board);
    if constexpr (std::is_same_v<Rec, CharsetRec>) return InitCharsetRec();
    return Rec{};
}

}  // namespace vlm
