#pragma once

#include "foundation/isam/types.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

enum class CommandKind : Byte { BuiltIn, Script, Door };

// A board command: a record of the COMMAND database.
struct CommandRec {
    static const FieldTable& Fields();

    IsamRecHead head;
    AccessMasks masks{};
    PString<20> word;  // key 1
    Le32 number;       // key 2; several words may share it
    Le32 minLength;
    PString<64> replacement;  // takes the place of the typed line; a last "@" stands for its rest
    PString<12> helpFile;
    Le32 sysopLevel;
    Le32 userLevel;
    PString<80> action;  // the script's name or the door's command line
    Flag localOnly;
    Flag hidden;
    Flag releaseInterrupt;
    Flag suspendPort;
    Flag active;
    Flag forAreaOwner;
    CommandKind kind{};
    Byte activeMark = 0;  // the database layer's flag
    Le32 language;        // listed only in this language; 0: in all
    Reserved<124> reserved{};
};
VLM_LAYOUT(CommandRec, 353, VLM_AT(0, head), VLM_AT(5, masks), VLM_AT(21, word), VLM_AT(42, number),
           VLM_AT(46, minLength), VLM_AT(50, replacement), VLM_AT(115, helpFile), VLM_AT(128, sysopLevel),
           VLM_AT(132, userLevel), VLM_AT(136, action), VLM_AT(217, localOnly), VLM_AT(218, hidden),
           VLM_AT(219, releaseInterrupt), VLM_AT(220, suspendPort), VLM_AT(221, active), VLM_AT(222, forAreaOwner),
           VLM_AT(223, kind), VLM_AT(224, activeMark), VLM_AT(225, language));

}  // namespace vlm
