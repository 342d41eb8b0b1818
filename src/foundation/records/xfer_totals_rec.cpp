#include "foundation/records/xfer_totals_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& XferTotalsRec::Fields() {
    using Rec = XferTotalsRec;
    static const FieldTable table{
        {"Member",
         {
             VLM_FIELD(userName, "User name").Capitals(),
             VLM_FIELD(account, "Account (area number)"),
             VLM_FIELD(enabled, "Enabled"),
             VLM_FIELD(credit, "Credit"),
             VLM_FIELD(bytesUploaded, "Bytes uploaded"),
             VLM_FIELD(bytesDownloaded, "Bytes downloaded"),
             VLM_FIELD(uploadRate, "Credit per byte uploaded"),
         }},
    };
    return table;
}

}  // namespace vlm
