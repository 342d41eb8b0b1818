#pragma once

#include "foundation/isam/types.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// One member's standing in the account of a closed group: a record of the XFERTOT database.
struct XferTotalsRec {
    static const FieldTable& Fields();

    IsamRecHead head;
    PString<40> userName;
    Reserved<65> reservedA{};
    PString<8> account;  // eight digits
    Reserved<2> reservedB{};
    Flag enabled;
    Le32 credit;
    Le32 bytesUploaded;
    Le32 bytesDownloaded;
    Le32 uploadRate;
    Byte activeMark = 0;  // the database layer's flag
    Reserved<20> reservedC{};
};
VLM_LAYOUT(XferTotalsRec, 160, VLM_AT(0, head), VLM_AT(5, userName), VLM_AT(111, account), VLM_AT(122, enabled),
           VLM_AT(123, credit), VLM_AT(127, bytesUploaded), VLM_AT(131, bytesDownloaded), VLM_AT(135, uploadRate),
           VLM_AT(139, activeMark));

}  // namespace vlm
