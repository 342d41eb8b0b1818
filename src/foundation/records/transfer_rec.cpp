/*
 * Describes the fields of an external transfer protocol in three groups: what it offers, how it is
 * started and how its log is read. The table is built once, on the first call, and shared by all
 * later callers.
 */
#include "foundation/records/transfer_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& TransferRec::Fields() {
    using Rec = TransferRec;
    // The codes and columns work together on a log line. For the line "R 2048 A.ZIP", a
    // receivedCode of "R", a bytes column of 2 and a fileName column of 3 fit, as words count from
    // 1. The columns are members of a nested struct, hence the dotted names.
    static const FieldTable table{
        {"Protocol",
         {
             VLM_FIELD(name, "Name"),
             VLM_FIELD(description, "Description"),
             VLM_FIELD(key, "Key").Capitals(),
             VLM_FIELD(offered, "Offered to callers"),
             VLM_FIELD(batch, "Takes a list of files"),
             VLM_FIELD(namesFiles, "Names received files"),
             VLM_FIELD(bothWays, "Both directions in one run"),
         }},
        {"Commands",
         {
             VLM_FIELD(sendCommand, "Send").As(FieldKind::Path),
             VLM_FIELD(receiveCommand, "Receive").As(FieldKind::Path),
             VLM_FIELD(batchSendCommand, "Send a list").As(FieldKind::Path),
             VLM_FIELD(useCommonCommand, "One command for all"),
             VLM_FIELD(commonCommand, "That command").As(FieldKind::Path),
             VLM_FIELD(memory, "Memory"),
             VLM_FIELD(suspendPort, "Suspend the port"),
             VLM_FIELD(releaseInterrupt, "Release the interrupt"),
         }},
        {"Log",
         {
             VLM_FIELD(dszLog, "Logs to DSZLOG"),
             VLM_FIELD(logFile, "Own log file").As(FieldKind::Path),
             VLM_FIELD(sentCode, "Code of a sent file"),
             VLM_FIELD(receivedCode, "Code of a received file"),
             VLM_FIELD(columns.fileName, "Column of the name"),
             VLM_FIELD(columns.remark, "Column of the remark"),
             VLM_FIELD(columns.speed, "Column of the speed"),
             VLM_FIELD(columns.bytes, "Column of the size"),
             VLM_FIELD(columns.errors, "Column of the errors"),
         }},
    };
    return table;
}

}  // namespace vlm
