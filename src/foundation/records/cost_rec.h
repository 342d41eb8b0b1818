#pragma once

#include <array>

#include "foundation/isam/types.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// What a connection costs on certain days between two times of day.
struct CostSlot {
    Le32 start;
    Le32 end;
    LeU32 days;
    LeU16 baseSeconds;  // covered by the base amount
    Le32 baseAmount;
    LeU16 intervalSeconds;
    Le32 intervalAmount;  // per interval begun
    Reserved<2> reserved{};
};
VLM_LAYOUT(CostSlot, 26, VLM_AT(0, start), VLM_AT(4, end), VLM_AT(8, days), VLM_AT(12, baseSeconds),
           VLM_AT(14, baseAmount), VLM_AT(18, intervalSeconds), VLM_AT(20, intervalAmount));

enum class CostKind : Byte { OwnSlots, LinkedSlots };

// A telephone tariff: a record of the COSTBASE database.
struct CostRec {
    static const FieldTable& Fields();

    IsamRecHead head;
    PString<20> prefix;    // key 1: "0049-30"
    PString<30> dialText;  // dialled in place of the prefix
    PString<20> name;      // key 2
    PString<20> linkedPrefix;
    CostKind kind{};
    std::array<CostSlot, 10> slots{};
    Byte activeMark = 0;  // the database layer's flag
    Reserved<128> reserved{};
};
VLM_LAYOUT(CostRec, 489, VLM_AT(0, head), VLM_AT(5, prefix), VLM_AT(26, dialText), VLM_AT(57, name),
           VLM_AT(78, linkedPrefix), VLM_AT(99, kind), VLM_AT(100, slots), VLM_AT(360, activeMark));

}  // namespace vlm
