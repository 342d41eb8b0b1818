/*
 * Finds the telephone tariff for a number and derives from it the text to dial, the slot that
 * holds now and the price of a connection. Cost_FindPrefix does the matching for both functions
 * that take a Board; these open a database of their own for each call.
 */
#include "foundation/records/cost_db.h"

#include <algorithm>

#include "foundation/records/board.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {

CostDb::CostDb(const Board& board) : BoardDb(board, board.portData.costDir.str() + "COSTBASE") {
    KeyDesc_Set(kByPrefix, sizeof(CostRec::prefix));
    KeyDesc_Set(kByName, sizeof(CostRec::name), IsamDuplicates::Allowed);
}

std::string CostDb::KeyText(const CostRec& tariff, int keyNumber) const {
    return keyNumber == kByPrefix ? tariff.prefix.str() : Str_Upper(tariff.name);
}

std::optional<CostRec> Cost_FindPrefix(CostDb& db, std::string_view number) {
    while (!number.empty()) {
        if (auto tariff = db.ReadKey(CostDb::kByPrefix, number)) {
            if (tariff->kind != CostKind::LinkedSlots) return tariff;
            // Follows one link only, and if the named tariff is missing, the record keeps its own
            // slots.
            if (const auto linked = db.ReadKey(CostDb::kByPrefix, tariff->linkedPrefix)) tariff->slots = linked->slots;
            return tariff;
        }
        const std::size_t dash = number.rfind('-');
        // "0049-30-1234" is tried whole, then as "0049-30", then as "0049"; with no dash left the
        // text becomes empty and the loop ends.
        number = number.substr(0, dash == std::string_view::npos ? 0 : dash);
    }
    return std::nullopt;
}

std::string Cost_TranslateNumber(const Board& board, std::string_view number) {
    CostDb db(board);
    const auto tariff = db.OpenFile() ? Cost_FindPrefix(db, number) : std::nullopt;
    if (!tariff) return std::string(number);
    // With prefix "0049-30" dialled as "030", "0049-30-1234" becomes "030-1234". The min keeps
    // substr from throwing if the prefix is longer than the number.
    return tariff->dialText.str().append(number.substr(std::min(tariff->prefix.size(), number.size())));
}

std::optional<CostSlot> Cost_FindSlot(const Board& board, std::string_view number) {
    CostDb db(board);
    const auto tariff = db.OpenFile() ? Cost_FindPrefix(db, number) : std::nullopt;
    if (!tariff) return std::nullopt;
    // Where slots overlap, the first in the record wins.
    const auto* slot = std::ranges::find_if(tariff->slots, Cost_SlotValidNow);
    return slot == tariff->slots.end() ? std::nullopt : std::optional(*slot);
}

bool Cost_SlotValidNow(const CostSlot& slot) {
    const Seconds now = Date_Now();
    const Seconds time = now % kSecsPerDay;
    // A slot that spans midnight holds on every day.
    if (slot.end < slot.start) return time >= slot.start || time <= slot.end;
    // Both ends belong to the slot, but one whose start equals its end never holds, so unfilled
    // slots are passed over.
    return slot.start < slot.end && time >= slot.start && time <= slot.end && Date_InDayMask(now, slot.days);
}

std::int32_t Cost_SlotAmount(const CostSlot& slot, std::int32_t seconds) {
    const std::int64_t rest = std::int64_t{seconds} - slot.baseSeconds;
    // Rounds up to intervals begun: with 60 base seconds and intervals of 10, 75 seconds leave 15,
    // and (15 - 1) / 10 + 1 = 2. An interval length of 0 charges the base amount alone.
    const std::int64_t intervals = rest > 0 && slot.intervalSeconds != 0 ? (rest - 1) / slot.intervalSeconds + 1 : 0;
    return Saturate32(slot.baseAmount + intervals * slot.intervalAmount);
}

}  // namespace vlm
