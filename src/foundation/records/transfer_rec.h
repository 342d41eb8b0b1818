#pragma once

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// Which word of a log line holds what, counted from 1. 0: none.
struct TransferLogColumns {
    Le32 fileName;
    Le32 remark;
    Le32 speed;
    Le32 bytes;
    Le32 errors;
};

// An external transfer protocol: a record of TRANSFER.DAT or of a port's own TRANSFER.<nn>.
struct TransferRec {
    static constexpr DbFileId kFile = DbFileId::Transfer;
    static const FieldTable& Fields();

    PString<40> description;
    PString<40> name;
    PString<1> key;
    Le32 memory;
    TransferLogColumns columns;  // not used with dszLog
    PString<10> receivedCode;    // the first word of a log line
    PString<10> sentCode;
    PString<80> sendCommand;
    PString<80> receiveCommand;
    PString<80> batchSendCommand;
    PString<80> commonCommand;
    PString<80> logFile;
    Reserved<81> reserved1{};
    Flag useCommonCommand;
    Flag offered;     // callers may choose it
    Flag namesFiles;  // it learns the names of received files from the sender
    Flag dszLog;      // it logs to the file that DSZLOG names
    Flag batch;       // it takes a list of files
    Flag bothWays;    // one run sends and receives
    Byte reserved2{};
    Flag releaseInterrupt;
    Flag suspendPort;
    Reserved<210> reserved3{};
};
VLM_LAYOUT(TransferRec, 835, VLM_AT(130, sendCommand), VLM_AT(616, useCommonCommand), VLM_AT(624, suspendPort));

}  // namespace vlm
