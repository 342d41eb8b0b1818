/*
 * Describes a telephone tariff in two groups, the tariff itself and its time slots, in a table
 * built on the first call and shared afterwards.
 */
#include "foundation/records/cost_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& CostRec::Fields() {
    using Rec = CostRec;
    // The choice numbers must match CostKind. With "Linked", Cost_FindPrefix replaces the slots
    // entered here by those of the linked prefix, provided that tariff exists; otherwise these
    // still apply.
    static const FieldTable table{
        {"Tariff",
         {
             VLM_FIELD(prefix, "Number prefix"),
             VLM_FIELD(dialText, "Dialled as"),
             VLM_FIELD(name, "Name"),
             VLM_FIELD(linkedPrefix, "Takes the slots of prefix"),
             VLM_FIELD(kind, "Slots").Choices({{0, "Own"}, {1, "Linked"}}),
         }},
        {"Slots",
         {
             VLM_FIELD_EACH(slots, start, "From").As(FieldKind::TimeOfDay),
             VLM_FIELD_EACH(slots, end, "Until").As(FieldKind::TimeOfDay),
             VLM_FIELD_EACH(slots, days, "Days").Days(),
             VLM_FIELD_EACH(slots, baseSeconds, "Seconds of the base amount"),
             VLM_FIELD_EACH(slots, baseAmount, "Base amount").As(FieldKind::Money),
             VLM_FIELD_EACH(slots, intervalSeconds, "Seconds of an interval"),
             VLM_FIELD_EACH(slots, intervalAmount, "Amount per interval").As(FieldKind::Money),
         }},
    };
    return table;
}

}  // namespace vlm
