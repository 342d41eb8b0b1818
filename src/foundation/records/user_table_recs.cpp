#include "foundation/records/user_table_recs.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& UserTimeRec::Fields() {
    using Rec = UserTimeRec;
    static const FieldTable table{
        {"Time limits",
         {
             VLM_FIELD(title, "Title"),
             VLM_FIELD(minutesPerDay, "Minutes per day"),
             VLM_FIELD(minutesPerCall, "Minutes per call"),
         }},
    };
    return table;
}

const FieldTable& UserRatioRec::Fields() {
    using Rec = UserRatioRec;
    static const FieldTable table{
        {"Ratio",
         {
             VLM_FIELD(title, "Title"),
             VLM_FIELD(uploadRate, "Credit per byte uploaded"),
             VLM_FIELD(downloadRate, "Debit per byte downloaded"),
             VLM_FIELD(dailyLimits, "Daily bytes by speed class"),
         }},
    };
    return table;
}

const FieldTable& UserCostRec::Fields() {
    using Rec = UserCostRec;
    static const FieldTable table{
        {"Prices",
         {
             VLM_FIELD(title, "Title"),
             VLM_FIELD(perLogin, "Log-in").As(FieldKind::Money),
             VLM_FIELD(perTextKb, "Kilobyte of text").As(FieldKind::Money),
             VLM_FIELD(perBinaryKb, "Kilobyte of files").As(FieldKind::Money),
             VLM_FIELD(perMinute, "Minute").As(FieldKind::Money),
             VLM_FIELD(minimum, "Least total").As(FieldKind::Money),
             VLM_FIELD(accountName, "Name in the cost log"),
         }},
    };
    return table;
}

const FieldTable& UserCrunchRec::Fields() {
    using Rec = UserCrunchRec;
    static const FieldTable table{
        {"Private mail",
         {
             VLM_FIELD(title, "Title"),
             VLM_FIELD(maxAgeDays, "Days to keep"),
             VLM_FIELD(maxUnreadDays, "Days to keep unread mail"),
         }},
    };
    return table;
}

}  // namespace vlm
