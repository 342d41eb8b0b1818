/*
 * Describes the port record field by field, so that generic code can reach its members by name,
 * label, kind or script number without knowing the struct. The descriptions are grouped by topic,
 * not by their place in the record: portNumber at offset 16 comes first, while flagMasks at offset
 * 0 stands in the last group. Most descriptions come straight from a member; the free-space
 * figures, which lie inside an array of structs, go through a helper that works out their offsets.
 * The table is built once and then shared by its callers.
 */
#include "foundation/records/port_data_rec.h"

#include <cstddef>
#include <string_view>

#include "foundation/records/field_table.h"

namespace vlm {
namespace {

// One check kind's figure in each entry of the disk-space table.
Field MinFree(std::size_t kind, std::string_view name, std::string_view label) {
    // The offset of the figure in the first of the five entries. For kind 2 it is 2631 + 1 + 2 * 4
    // = 2640, and as an entry takes 21 bytes, the same figure follows at 2661, 2682, 2703 and
    // 2724. The kind must lie between 0 and 4: 5 would give 2652, which is the drive letter of the
    // second entry.
    const std::size_t offset =
        offsetof(PortDataRec, diskSpace) + offsetof(DiskSpaceLimit, minFree) + kind * sizeof(Le32);
    // The type of the whole array goes in beside that of the single figure, because neighbouring
    // figures of one kind are a whole entry apart and not just the size of an Le32.
    return field_detail::DescribeEach<decltype(PortDataRec::diskSpace), Le32>(name, label, offset).ShowIndex();
}

}  // namespace

// The kind given to a field has effects beyond its display. OwnedDir_MayChange collects the fields
// of kind Directory to learn which directories must not be removed or moved, so a new directory
// member described without that kind would go unprotected. The spare directories carry it as well
// and are protected in the same way. The member's offset comes from the struct, so moving a line
// to another group leaves the stored format as it is.
const FieldTable& PortDataRec::Fields() {
    using Rec = PortDataRec;
    // Script numbers are written out because they follow neither the order of the record nor that
    // of the table. The free-space figures show it: kinds 0 to 3 have 4089 to 4092, but kind 4 has
    // 4100, as 4093 belongs to sparePortFlags. An array has either one number per element, as
    // pageBuffers with its three, or a single number together with ShowIndex, as driveMap. The
    // last group has no labels, yet its fields keep their script numbers.
    static const FieldTable table{
        {"Port",
         {
             VLM_FIELD(portNumber, "Port number").Range(1, 99).Script(4001),
             VLM_FIELD(handleCount, "File handles").Range(0, 65535).Script(4008),
             VLM_FIELD(execMemory, "Memory for external programs").Script(4097),
             VLM_FIELD(pageBuffers, "Database page buffers").Range(0, 65535).Scripts({4017, 4018, 4019}),
             VLM_FIELD(cacheBudgets, "Database cache in bytes").Scripts({4024, 4025, 4026}),
             VLM_FIELD(useAllowList, "Admit only users in PORTUSER").Script(4009),
             VLM_FIELD(multiPort, "Shared spool directory").Script(4086),
             VLM_FIELD(ownTransfers, "Own protocol table").Script(4094),
             VLM_FIELD(ownDoors, "Own door table").Script(4095),
             VLM_FIELD(ownPackers, "Own archiver table").Script(4096),
             VLM_FIELD(consoleException, "Exempt from console mode").AnyByteSets(),
         }},
        {"Database directories",
         {
             VLM_FIELD(configDir, "Configuration").As(FieldKind::Directory).Script(4031),
             VLM_FIELD(userDbDir, "User database").As(FieldKind::Directory).Script(4032),
             VLM_FIELD(areaDbDir, "Area database").As(FieldKind::Directory).Script(4033),
             VLM_FIELD(systemDbDir, "System database").As(FieldKind::Directory).Script(4034),
             VLM_FIELD(matrixDir, "Subscriptions and forwarding").As(FieldKind::Directory).Script(4035),
             VLM_FIELD(domainDir, "Domain database").As(FieldKind::Directory).Script(4036),
             VLM_FIELD(fileDbDir, "File databases").As(FieldKind::Directory).Script(4064),
             VLM_FIELD(costDir, "Tariff database").As(FieldKind::Directory).Script(4065),
             VLM_FIELD(userBaseDir, "Users' directories").As(FieldKind::Directory).Script(4038),
         }},
        {"Board directories",
         {
             VLM_FIELD(ripDir, "RIP fonts and icons").As(FieldKind::Directory).Script(4042),
             VLM_FIELD(programDir, "Archivers and protocols").As(FieldKind::Directory).Script(4040),
             VLM_FIELD(logDir, "Logs").As(FieldKind::Directory).Script(4043),
             VLM_FIELD(searchListDir, "File-search list").As(FieldKind::Directory).Script(4046),
             VLM_FIELD(portDir, "Port status and semaphores").As(FieldKind::Directory).Script(4047),
             VLM_FIELD(textDir, "Texts and templates").As(FieldKind::Directory).Script(4060),
             VLM_FIELD(displayDir, "Display files").As(FieldKind::Directory).Script(4061),
             VLM_FIELD(scriptDir, "Scripts").As(FieldKind::Directory).Script(4062),
             VLM_FIELD(batchDir, "Batch files").As(FieldKind::Directory).Script(4049),
         }},
        {"Mail directories",
         {
             VLM_FIELD(spoolDir, "Shared spool").As(FieldKind::Directory).Script(4054),
             VLM_FIELD(receivedCopyDir, "Copies of received buffers").As(FieldKind::Directory).Script(4057),
             VLM_FIELD(sentCopyDir, "Copies of sent buffers").As(FieldKind::Directory).Script(4058),
             VLM_FIELD(systemBaseDir, "Systems' directories").As(FieldKind::Directory).Script(4052),
             VLM_FIELD(singleSpoolDir, "Single-port spool").As(FieldKind::Directory).Script(4055),
             VLM_FIELD(packerSpoolDir, "Packer spool").As(FieldKind::Directory).Script(4056),
             VLM_FIELD(packerErrorDir, "Packer errors").As(FieldKind::Directory).Script(4067),
             VLM_FIELD(fidoInboundDir, "Fido inbound").As(FieldKind::Directory).Script(4102),
         }},
        {"Working directories",
         {
             VLM_FIELD(uploadDir, "Uploads").As(FieldKind::Directory).Script(4044),
             VLM_FIELD(downloadDir, "Downloads").As(FieldKind::Directory).Script(4045),
             VLM_FIELD(sendDir, "Netcall send").As(FieldKind::Directory).Script(4050),
             VLM_FIELD(receiveDir, "Netcall receive").As(FieldKind::Directory).Script(4051),
             VLM_FIELD(tempDir, "Temporary files").As(FieldKind::Directory).Script(4048),
         }},
        {"Commands",
         {
             VLM_FIELD(beforeAnswerCommand, "Before answering a netcall").As(FieldKind::Path).Script(4076),
             VLM_FIELD(afterAnswerCommand, "After answering a netcall").As(FieldKind::Path).Script(4077),
             VLM_FIELD(beforeCallCommand, "Before calling").As(FieldKind::Path).Script(4078),
             VLM_FIELD(afterCallCommand, "After calling").As(FieldKind::Path).Script(4079),
             VLM_FIELD(loginCommand, "At log-in").As(FieldKind::Path).Script(4084),
         }},
        {"Drives",
         {
             VLM_FIELD(driveMap, "Drive letter").ShowIndex().ScriptMayBlank().Script(4088),
             VLM_FIELD_EACH(diskSpace, drive, "Watched drive").ShowIndex().Script(4101),
             MinFree(0, "diskSpace.minFree0", "Least free bytes").Script(4089),
             MinFree(2, "diskSpace.minFree2", "Least free bytes for uploads").Script(4091),
             MinFree(3, "diskSpace.minFree3", "Least free bytes for packing").Script(4092),
         }},
        {"",
         {
             VLM_FIELD(flagMasks, "").As(FieldKind::Mask).ShowIndex().Script(4002),
             VLM_FIELD(spareNumber, "").Script(4010),
             VLM_FIELD(spareLimits, "").Scripts({4014, 4015}),
             VLM_FIELD(spareLoginFlags, "").Scripts({4011, 4012}),
             VLM_FIELD(sparePortFlags, "").Scripts({4087, 4093}),
             VLM_FIELD(spareTableFlags, "").Scripts({4098, 4099}),
             VLM_FIELD(spareDbDir, "").As(FieldKind::Directory).Script(4037),
             VLM_FIELD(spareCopyDir, "").As(FieldKind::Directory).Script(4039),
             VLM_FIELD(spareProgramDir, "").As(FieldKind::Directory).Script(4041),
             VLM_FIELD(spareSystemDirs, "").As(FieldKind::Directory).Scripts({4053, 4059}),
             VLM_FIELD(spareSpoolDir, "").As(FieldKind::Directory).Script(4066),
             VLM_FIELD(sparePackerDir, "").As(FieldKind::Directory).Script(4068),
             VLM_FIELD(spareBatchDir, "").As(FieldKind::Directory).Script(4063),
             VLM_FIELD(spareCommands, "").As(FieldKind::Path).Scripts({4074, 4075}),
             VLM_FIELD(spareCallCommands, "").As(FieldKind::Path).Scripts({4080, 4081, 4082, 4083}),
             VLM_FIELD(spareLoginCommand, "").As(FieldKind::Path).Script(4085),
             MinFree(1, "diskSpace.minFree1", "").Script(4090),
             MinFree(4, "diskSpace.minFree4", "").Script(4100),
         }},
    };
    // A static local is initialised on the first call, even if several threads arrive together,
    // and lives until the program ends. Callers may therefore hold on to the reference.
    return table;
}

}  // namespace vlm
