#pragma once

#include "foundation/isam/types.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

enum class EventKind : Byte {
    None,
    Mail,
    Private,
    News,
    SendMail,
    SendPrivate,
    SendNews,
    ReceiveMail,
    ReceivePrivate,
    ReceiveNews,
    ExpressMail,
    DirectMail,
    SelfHold,
    Dos,
    ProcessMail,
    PackMail,
    MakeDomain,
    FileRequest,
    FileTransmit
};

// A timed event of one port: a record of the EVENT database.
struct EventRec {
    static const FieldTable& Fields();

    IsamRecHead head;
    PString<20> name;  // key 1, in its own case
    PString<80> text;
    Le32 lastDone;  // 0: never
    Le32 date;
    Le32 start;  // key 2: no two events share it
    Le32 end;
    Le32 memory;
    PString<80> command;
    Reserved<4> reservedA{};
    Byte port = 0;
    LeU32 days;   // weekdays from Sunday; with the highest bit, days of the month
    Flag marked;  // only shown
    Flag hasWindow;
    Reserved<6> reservedB{};
    Flag active;
    Flag once;  // deleted when done
    EventKind kind{};
    Flag skip;
    Flag done;
    Byte activeMark = 0;  // the database layer's flag
    Reserved<128> reservedC{};
};
VLM_LAYOUT(EventRec, 359, VLM_AT(0, head), VLM_AT(5, name), VLM_AT(26, text), VLM_AT(107, lastDone), VLM_AT(111, date),
           VLM_AT(115, start), VLM_AT(119, end), VLM_AT(123, memory), VLM_AT(127, command), VLM_AT(212, port),
           VLM_AT(213, days), VLM_AT(217, marked), VLM_AT(218, hasWindow), VLM_AT(225, active), VLM_AT(226, once),
           VLM_AT(227, kind), VLM_AT(228, skip), VLM_AT(229, done), VLM_AT(230, activeMark));

}  // namespace vlm
