/*
 * Describes the fields of the small table records, so that code which knows only a FieldTable can
 * label, check and reach them. Each Fields function builds its table on the first call, as a
 * static local, and returns a reference to that same table from then on. A table is a list of
 * titled groups, and each entry ties a member to its label and, where the plain type does not say
 * enough, to a kind, a range or a set of choices.
 */
#include "foundation/records/table_recs.h"

#include "foundation/records/field_table.h"

namespace vlm {

// The order of the entries is independent of the stored layout: the flags stand in the first group
// here, though they lie behind the commands in the record, from byte 582. The reserved bytes have
// no entry. VLM_FIELD is given only the member, so the alias Rec has to name the record type
// first.
const FieldTable& PackerRec::Fields() {
    using Rec = PackerRec;
    static const FieldTable table{
        {"Archiver",
         {
             VLM_FIELD(name, "Name"),
             VLM_FIELD(freeText, "Text for %Z"),
             VLM_FIELD(key, "Key"),
             VLM_FIELD(extension, "Extension"),
             VLM_FIELD(memory, "Memory"),
             VLM_FIELD(releaseInterrupt, "Release the interrupt"),
             VLM_FIELD(suspendPort, "Hand over the line"),
             VLM_FIELD(useSingleCommand, "Use the one batch file"),
             VLM_FIELD(forCallers, "Offered to callers"),
         }},
        {"Commands",
         {
             VLM_FIELD(unpackCommand, "Unpack").As(FieldKind::Path),
             VLM_FIELD(unpackWithPathCommand, "Unpack with paths").As(FieldKind::Path),
             VLM_FIELD(packCommand, "Pack").As(FieldKind::Path),
             VLM_FIELD(packAndDeleteCommand, "Pack and delete").As(FieldKind::Path),
             VLM_FIELD(listCommand, "List").As(FieldKind::Path),
             VLM_FIELD(singleCommand, "Batch file for everything").As(FieldKind::Path),
         }},
    };
    return table;
}

// Each field has its own script number, from 6001 to 6016, and these do not follow the order of
// the entries: 6011 and 6014 belong to the spare flags in the untitled last group. An entry can
// therefore be moved as long as it keeps its number.
const FieldTable& DoorRec::Fields() {
    using Rec = DoorRec;
    // The choices of dropFile must agree with DropFileKind, since the number is what the record
    // stores: 4 is PcBoard there and PCBOARD.SYS here. The masks take the names of their flags
    // from the UserFlags file.
    static const FieldTable table{
        {"Door",
         {
             VLM_FIELD(name, "Name").Script(6001),
             VLM_FIELD(password, "Password").As(FieldKind::Password).Script(6002),
             VLM_FIELD(key, "Key").Script(6003),
             VLM_FIELD(memory, "Memory").Script(6004),
             VLM_FIELD(level, "Level").Range(0, kLowestLevel).Script(6005),
             VLM_FIELD(remoteCommand, "Command on the line").As(FieldKind::Path).Script(6006),
             VLM_FIELD(localCommand, "Command at the console").As(FieldKind::Path).Script(6007),
             VLM_FIELD(batchCommand, "Batch file").As(FieldKind::Path).Script(6008),
             VLM_FIELD(dropFile, "Drop file")
                 .Choices({{0, "None"},
                           {1, "VLMINFO1.DEF"},
                           {2, "DORINFO1.DEF"},
                           {3, "GTUSER.BBS"},
                           {4, "PCBOARD.SYS"},
                           {5, "CALLINFO.BBS"},
                           {6, "DOOR.SYS"}})
                 .ScriptAsNumber()
                 .Script(6009),
             VLM_FIELD(masks, "Flags needed").As(FieldKind::Mask).NamedBy(DbFileId::UserFlags).ShowIndex().Script(6010),
             VLM_FIELD(useBatchCommand, "Use the batch file").Script(6012),
             VLM_FIELD(enabled, "Enabled").Script(6013),
             VLM_FIELD(releaseInterrupt, "Release the interrupt").Script(6015),
             VLM_FIELD(suspendPort, "Hand over the line").Script(6016),
         }},
        {"",
         {
             VLM_FIELD(spareFlag, "").Script(6011),
             VLM_FIELD(spareRunFlag, "").Script(6014),
         }},
    };
    return table;
}

// The resource name is entered without .REZ and holds at most 12 characters; its directory is a
// field of its own in the second group. The spare directory keeps an entry, but with neither a
// label nor a group title.
const FieldTable& LanguageRec::Fields() {
    using Rec = LanguageRec;
    static const FieldTable table{
        {"Language",
         {
             VLM_FIELD(name, "Name"),
             VLM_FIELD(inUse, "Offered to callers"),
             VLM_FIELD(resourceName, "Text file (without .REZ)").As(FieldKind::Path),
         }},
        {"Directories",
         {
             VLM_FIELD(scriptDir, "Scripts").As(FieldKind::Directory),
             VLM_FIELD(resourceDir, "Text file").As(FieldKind::Directory),
             VLM_FIELD(displayDir, "Display files").As(FieldKind::Directory),
             VLM_FIELD(helpDir, "Help texts").As(FieldKind::Directory),
             VLM_FIELD(ripDir, "RIP fonts").As(FieldKind::Directory),
             VLM_FIELD(iconDir, "RIP icons").As(FieldKind::Directory),
         }},
        {"",
         {
             VLM_FIELD(spareDir, "").As(FieldKind::Directory),
         }},
    };
    return table;
}

// Both maps are 256 bytes long and are declared as Bytes, because the place of an entry is the
// code to be translated and its value is the result. The five parts of the name share one entry.
const FieldTable& CharsetRec::Fields() {
    using Rec = CharsetRec;
    static const FieldTable table{
        {"Character set",
         {
             VLM_FIELD(names, "Name"),
             VLM_FIELD(input, "From the caller").As(FieldKind::Bytes),
             VLM_FIELD(output, "To the caller").As(FieldKind::Bytes),
         }},
    };
    return table;
}

// Script numbers run from 6101 to 6113, the last being the spare flag. The choices of checkMode
// must keep the values of CdCheckMode, so 2 has to remain Time in both.
const FieldTable& CdRomRec::Fields() {
    using Rec = CdRomRec;
    static const FieldTable table{
        {"Volume",
         {
             VLM_FIELD(name, "Name").Script(6101),
             VLM_FIELD(rootDir, "Root directory").As(FieldKind::Directory).Script(6102),
             VLM_FIELD(number, "Number").Script(6103),
             VLM_FIELD(checkMode, "Available")
                 .Choices({{0, "Ever"}, {1, "Detect"}, {2, "Time"}, {3, "Never"}})
                 .Script(6104),
             VLM_FIELD(active, "Active").Script(6105),
             VLM_FIELD(windowStart, "From").As(FieldKind::TimeOfDay).Script(6106),
             VLM_FIELD(windowEnd, "Until").As(FieldKind::TimeOfDay).Script(6107),
             VLM_FIELD(days, "Days").Days().Script(6108),
         }},
        {"Signature",
         {
             VLM_FIELD(signatureSize, "Size of the root's files").Script(6109),
             VLM_FIELD(signatureCrc, "CRC of the root").Script(6110),
             VLM_FIELD(signatureFiles, "Files in the root").Script(6111),
             VLM_FIELD(signatureDirs, "Directories in the root").Script(6112),
         }},
        {"",
         {
             VLM_FIELD(spareFlag, "").Script(6113),
         }},
    };
    return table;
}

// Created is marked as a time because it is stored as a plain 32-bit number, which would not show
// its meaning by itself. The level is a single byte in the record and is limited to 0 up to
// kLowestLevel.
const FieldTable& ChatChannelRec::Fields() {
    using Rec = ChatChannelRec;
    static const FieldTable table{
        {"Channel",
         {
             VLM_FIELD(inUse, "In use"),
             VLM_FIELD(name, "Name"),
             VLM_FIELD(number, "Number"),
             VLM_FIELD(owner, "Owner"),
             VLM_FIELD(ownerPort, "Owner's port"),
             VLM_FIELD(isPrivate, "Private"),
             VLM_FIELD(password, "Password").As(FieldKind::Password),
             VLM_FIELD(created, "Made").As(FieldKind::Time),
             VLM_FIELD(hidden, "Hidden"),
             VLM_FIELD(level, "Level").Range(0, kLowestLevel),
             VLM_FIELD(admitsGuests, "Open to guests"),
         }},
    };
    return table;
}

const FieldTable& FunctionKeyRec::Fields() {
    using Rec = FunctionKeyRec;
    static const FieldTable table{
        {"Function key",
         {
             VLM_FIELD(name, "Name"),
             VLM_FIELD(command, "Command").As(FieldKind::Path),
             VLM_FIELD(memory, "Memory"),
         }},
    };
    return table;
}

// One entry covers the whole array: 128 names of up to 15 characters, each taking 16 bytes, which
// makes the 2048 bytes of the record.
const FieldTable& FlagNamesRec::Fields() {
    using Rec = FlagNamesRec;
    static const FieldTable table{
        {"Flags",
         {
             VLM_FIELD(names, "Flag"),
         }},
    };
    return table;
}

}  // namespace vlm
