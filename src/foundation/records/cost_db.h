// The COSTBASE database of telephone tariffs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/board_db.h"
#include "foundation/records/cost_rec.h"

namespace vlm {

struct Board;

class CostDb final : public BoardDb<CostRec> {
public:
    static constexpr int kByPrefix = 1;
    static constexpr int kByName = 2;  // not unique: write and delete by prefix

    explicit CostDb(const Board& board);

    std::string KeyText(const CostRec& tariff, int keyNumber) const override;
};

// The tariff of the whole number, or else of the number up to its last "-", and so on. A linked tariff
// comes with the slots of the one it names.
[[nodiscard]] std::optional<CostRec> Cost_FindPrefix(CostDb& db, std::string_view number);

// What is dialled for the number: its tariff's dial text stands for the prefix. Opens the database for the call.
[[nodiscard]] std::string Cost_TranslateNumber(const Board& board, std::string_view number);

// The slot that applies to the number now. Opens the database for the call.
[[nodiscard]] std::optional<CostSlot> Cost_FindSlot(const Board& board, std::string_view number);

[[nodiscard]] bool Cost_SlotValidNow(const CostSlot& slot);
[[nodiscard]] std::int32_t Cost_SlotAmount(const CostSlot& slot, std::int32_t seconds);

}  // namespace vlm
