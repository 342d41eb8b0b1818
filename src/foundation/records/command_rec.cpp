/*
 * Describes a command record in two groups, what the command does and who may use it, with the
 * label and permitted values of each field. The table is built once, on the first call, and shared
 * from then on.
 */
#include "foundation/records/command_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& CommandRec::Fields() {
    using Rec = CommandRec;
    // The choice numbers must match CommandKind. The largest number has eight digits and so fits
    // the nine-character number key, and the abbreviation can't be longer than the 20 characters
    // of a word. With a shortest abbreviation of 0, a single typed letter is enough for
    // CmdDb_FindName.
    static const FieldTable table{
        {"Command",
         {
             VLM_FIELD(word, "Word").Capitals(),
             VLM_FIELD(kind, "Kind").Choices({{0, "BuiltIn"}, {1, "Script"}, {2, "Door"}}),
             VLM_FIELD(number, "Number").Range(0, 99999999),
             VLM_FIELD(action, "Script or door").As(FieldKind::Path),
             VLM_FIELD(active, "Active"),
             VLM_FIELD(minLength, "Shortest abbreviation").Range(0, 20),
             VLM_FIELD(replacement, "Replacement line"),
             VLM_FIELD(helpFile, "Help file").As(FieldKind::Path),
             VLM_FIELD(hidden, "Hidden"),
             VLM_FIELD(releaseInterrupt, "Release the interrupt"),
             VLM_FIELD(suspendPort, "Hand over the line"),
             VLM_FIELD(language, "Language").NamedBy(DbFileId::Language),
         }},
        {"Rights",
         {
             VLM_FIELD(sysopLevel, "Level for sysops").Range(0, kLowestLevel),
             VLM_FIELD(userLevel, "Level for others").Range(0, kLowestLevel),
             VLM_FIELD(masks, "Flags needed").As(FieldKind::Mask).NamedBy(DbFileId::UserFlags),
             VLM_FIELD(localOnly, "At the console only"),
             VLM_FIELD(forAreaOwner, "For the area's owner"),
         }},
    };
    return table;
}

}  // namespace vlm
