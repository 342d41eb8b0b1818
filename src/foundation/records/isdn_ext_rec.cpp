/*
 * Describes an ISDN rule for code that works from field tables, grouping related settings where
 * the struct keeps them in storage order.
 */
#include "foundation/records/isdn_ext_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& IsdnExtRec::Fields() {
    using Rec = IsdnExtRec;
    // Built once, on the first call, and shared afterwards. The two times are seconds of the day,
    // so 08:30 is stored as 30600, and the kind TimeOfDay marks them as more than plain numbers.
    static const FieldTable table{
        {"ISDN rule",
         {
             VLM_FIELD(name, "Name"),
             VLM_FIELD(active, "Active"),
             VLM_FIELD(eazList, "EAZ digits"),
             VLM_FIELD(reservesEaz, "Closed to the box"),
             VLM_FIELD(serviceList, "Services (SI)"),
             VLM_FIELD(addServiceList, "Additional services (AddSI)"),
             VLM_FIELD(callsNeeded, "Calls needed"),
             VLM_FIELD(timeLimited, "Has a time window"),
             VLM_FIELD(timeFrom, "From").As(FieldKind::TimeOfDay),
             VLM_FIELD(timeTo, "To").As(FieldKind::TimeOfDay),
             VLM_FIELD(dayMask, "Days").Days(),
             VLM_FIELD(allowFile, "Allowed numbers").As(FieldKind::Path),
             VLM_FIELD(denyFile, "Denied numbers").As(FieldKind::Path),
             VLM_FIELD(command, "Command").As(FieldKind::Path),
         }},
    };
    return table;
}

}  // namespace vlm
