/*
 * Gives forms and text functions access to the bytes of an event record by member name. The table
 * is built once and holds offset, width, label and kind for each listed member; the field
 * functions then read and write the raw record through it. No entry carries a script number, so a
 * lookup by script number finds nothing here.
 */
#include "foundation/records/event_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& EventRec::Fields() {
    using Rec = EventRec;
    // The numbers of the kinds are compared with the stored byte, so they must keep step with
    // EventKind: 17 is FileRequest and shows as "File-request". The member with the empty label
    // stays in the table because Damaged also checks its flag byte.
    static const FieldTable table{
        {"Event",
         {
             VLM_FIELD(name, "Name"),
             VLM_FIELD(text, "Description"),
             VLM_FIELD(kind, "Kind")
                 .Choices({{0, "None"},
                           {1, "Mail"},
                           {2, "Private"},
                           {3, "News"},
                           {4, "Send mail"},
                           {5, "Send private"},
                           {6, "Send news"},
                           {7, "Receive mail"},
                           {8, "Receive private"},
                           {9, "Receive news"},
                           {10, "Eilmail"},
                           {11, "Directmail"},
                           {12, "Selfhold"},
                           {13, "Dos"},
                           {14, "Process mail"},
                           {15, "Pack mail"},
                           {16, "Make domain"},
                           {17, "File-request"},
                           {18, "File-transmitt"}}),
             VLM_FIELD(command, "Command").As(FieldKind::Path),
             VLM_FIELD(port, "Port").Range(1, 99),
             VLM_FIELD(active, "Active"),
             VLM_FIELD(days, "Days").Days(),
             VLM_FIELD(start, "Start").As(FieldKind::TimeOfDay),
             VLM_FIELD(hasWindow, "Has a time window"),
             VLM_FIELD(end, "End of the window").As(FieldKind::TimeOfDay),
             VLM_FIELD(date, "Date").As(FieldKind::Time),
             VLM_FIELD(once, "Once only"),
             VLM_FIELD(memory, "Memory"),
             VLM_FIELD(skip, "Skipped today"),
             VLM_FIELD(done, "Done today"),
             VLM_FIELD(lastDone, "Last done").As(FieldKind::Time),
         }},
        {"",
         {
             VLM_FIELD(marked, ""),
         }},
    };
    // The table is static, so pointers that Find returns stay valid after the call.
    return table;
}

}  // namespace vlm
